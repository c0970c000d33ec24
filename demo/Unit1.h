#pragma once
#include <Scribolant/BitBtn.h>
#include <Scribolant/CheckBox.h>
#include <Scribolant/ColorBox.h>
#include <Scribolant/Edit.h>
#include <Scribolant/Form.h>
#include <Scribolant/Image.h>
#include <Scribolant/Label.h>
#include <Scribolant/Panel.h>
#include <Scribolant/PopupMenu.h>
#include <Scribolant/Scribolant.h>
#include <Scribolant/SpeedButton.h>
#include <Scribolant/SpinEdit.h>

// The web address that the windows show.
extern const char* const WebAddress;
// The tooltips of the tool bar's buttons, which name their keys.
extern const char* const SelectHint;
extern const char* const TextHint;
extern const char* const DeleteHint;

// The main window: the picture with the caption component on it, the tool bar and the buttons
// that drive the component's caption operations and open the other two windows.
class TForm1 : public TForm {
public:
  explicit TForm1(TComponent* Owner);

  TImage* Image1;
  TLabel* Label3;
  TLabel* Label6;
  TLabel* Label1;
  TLabel* Label9;
  TPanel* Panel1;
  TSpeedButton* SelectBtn;
  TSpeedButton* SpeedButton1;
  TSpeedButton* SpeedButton7;
  TLabel* Label2;
  TLabel* Label7;
  TLabel* Label8;
  TCheckBox* CheckBox1;
  TColorBox* ColorBox1;
  TEdit* Edit1;
  TSpinEdit* SpinEdit1;
  TBitBtn* BitBtn2;
  TBitBtn* BitBtn3;
  TBitBtn* BitBtn1;
  TBitBtn* BitBtn4;
  TBitBtn* BitBtn5;
  TBitBtn* BitBtn6;
  TBitBtn* BitBtn7;
  TMyScribolant* MyScribolant1;
  TPopupMenu* PopupMenu1; // the picture's context menu

  void FormCreate(TObject* Sender);
  void SelectBtnClick(TObject* Sender);
  void SpeedButton7Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void Edit1Change(TObject* Sender);
  void ColorBox1Change(TObject* Sender);
  void SpinEdit1Change(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn5Click(TObject* Sender);
  void BitBtn6Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn7Click(TObject* Sender);
  void FormKeyDown(TObject* Sender, TKeyCode& Key, TShiftState Shift);

  // The picture's context menu (Unit1Menu.cpp).
  enum TMenuItem { miEditText, miColour, miSize, miDelete, miUndo, miRedo };
  void BuildPopupMenu();
  void Image1ContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
  void PopupMenu1Popup(TObject* Sender);
  void EditText1Click(TObject* Sender);
  void Colour1Click(TObject* Sender);
  void Size1Click(TObject* Sender);
  void Delete1Click(TObject* Sender);
  void Undo1Click(TObject* Sender);
  void Redo1Click(TObject* Sender);
  // Shows the context menu under the selected caption; false with none selected.
  bool ShowCaptionMenu();
};

extern TForm1* Form1;
