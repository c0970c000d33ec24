/*
 * Builds the main window in code and turns its controls' events into calls on one shared caption
 * component, MyScribolant1. The constructor creates the controls with their places, starting
 * values and handlers, then the component and the context menu, and last the links between
 * controls. From then on the tool buttons choose the component's tool, the tool bar's fields feed
 * its text, font and shadow, and the lower buttons read or change captions. Keys take a path of
 * their own: FormKeyDown sorts out what belongs to a field or to the context menu and passes the
 * rest to the component.
 */
#include "Unit1.h"

#include "DemoFonts.h"
#include "Unit2.h"
#include "Unit3.h"
#include <Scribolant/Dialogs.h>

// A const pointer at namespace scope is local to its file by default. The extern declarations in
// Unit1.h give this one and the three hints external linkage, so that include has to stay.
const char* const WebAddress = "www.example.org";
const char* const SelectHint =
    "Select: drag a caption to move it, double-click it to edit its text. Arrow keys move the "
    "selected caption by 1 pixel, Shift+arrow by 10; Ctrl+arrow selects the next or previous "
    "one; F2 or Enter edits it; Esc cancels a drag; Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes";
const char* const TextHint = "Text: click to place a caption (Insert places one in the middle). "
                             "Esc while the button is held cancels it; Ctrl+Z undoes, Ctrl+Y or "
                             "Ctrl+Shift+Z redoes";
const char* const DeleteHint = "Delete the selected caption (Del or Backspace)";

// Null until main creates the form through the application.
TForm1* Form1 = nullptr;

namespace {
// Sets the parent first, since left and top are meant relative to it, and returns the control
// under its own type, so that creating, placing and assigning fit in one expression.
template <class T>
T* Place(T* control, TControl* parent, int left, int top, int width, int height) {
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// The form is handed to the constructor as owner, while the parent is the control the label sits
// on: Label2 belongs to the form but lies on Panel1.
TLabel* NewLabel(TForm* form, TControl* parent, const char* name, int left, int top, int width,
                 int height, const std::string& caption) {
  auto* label = Place(new TLabel(form), parent, left, top, width, height);
  label->SetName(name);
  label->SetCaption(caption);
  return label;
}

// These buttons sit directly on the form, so their tab orders, 1 to 7, continue from Panel1's 0.
// Controls on the panel count from 0 again among themselves.
TBitBtn* NewButton(TForm* form, const char* name, int left, int top, int width, int height,
                   const std::string& caption, int tabOrder) {
  auto* button = Place(new TBitBtn(form), form, left, top, width, height);
  button->SetName(name);
  button->SetCaption(caption);
  button->SetTabOrder(tabOrder);
  return button;
}

// Select and Text pass the same group, 1, as alternative tools; Delete passes 0, being an action.
// The buttons show a picture without a caption, so the title goes in as the accessible name.
TSpeedButton* NewToolButton(TForm* form, TControl* parent, const char* name, int left,
                            const char* glyph, int groupIndex, const char* title,
                            const char* hint) {
  auto* button = Place(new TSpeedButton(form), parent, left, 7, 30, 30);
  button->SetName(name);
  button->Glyph()->LoadFromFile(glyph);
  button->SetGroupIndex(groupIndex);
  button->SetFlat(true);
  button->SetHint(hint);
  button->SetAccessibleName(title);
  return button;
}
} // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
  SetName("Form1");
  SetCaption(std::string("TScribolant Example (") + WebAddress + ")");
  SetBounds(0, 0, 520, 468);
  SetPosition(poDesktopCenter);
  SetColor(clBtnFace);
  const TFont windowFont = DemoFont("Verdana", -11);
  SetFont(&windowFont);
  SetOnCreate(TNotifyEvent(this, &TForm1::FormCreate));
  // Lets the form see a key before the focused control does. Without it FormKeyDown would miss
  // keys pressed while a button or field has the focus.
  SetKeyPreview(true);
  SetOnKeyDown(TKeyEvent(this, &TForm1::FormKeyDown));

  Image1 = Place(new TImage(this), this, 40, 128, 300, 225);
  Image1->SetName("Image1");
  Image1->Picture()->LoadFromFile(":/ScribolantDemo/picture.bmp");
  Image1->SetStretch(true);
  Image1->SetAccessibleName("Picture");

  Label3 = NewLabel(this, this, "Label3", 48, 0, 261, 23, "TScribolant on TImage");
  const TFont titleFont = DemoFont("Verdana", -19, {fsBold});
  Label3->SetFont(&titleFont);

  Label6 = NewLabel(this, this, "Label6", 320, 8, 25, 13, "v1.0");

  Label1 = NewLabel(this, this, "Label1", 368, 128, 4, 13, "");
  Label1->SetAccessibleDescription("Mouse position");

  Label9 = NewLabel(this, this, "Label9", 368, 400, 130, 14, WebAddress);
  const TFont addressFont = DemoFont("Verdana", -12, {fsBold});
  Label9->SetFont(&addressFont);

  Panel1 = Place(new TPanel(this), this, 32, 32, 401, 89);
  Panel1->SetName("Panel1");
  const TFont panelFont = DemoFont("Arial", -12);
  Panel1->SetFont(&panelFont);
  Panel1->SetBevelInner(bvRaised);
  Panel1->SetBevelOuter(bvLowered);
  Panel1->SetTabOrder(0);
  Panel1->SetAccessibleName("Tool bar");

  SelectBtn = NewToolButton(this, Panel1, "SelectBtn", 11, ":/ScribolantDemo/select.bmp", 1,
                            "Select", SelectHint);
  // Has to agree with the SpSelecting given to the component below, or the tool bar would show
  // another tool than the one in use.
  SelectBtn->SetDown(true);
  SelectBtn->SetOnClick(TNotifyEvent(this, &TForm1::SelectBtnClick));

  SpeedButton1 = NewToolButton(this, Panel1, "SpeedButton1", 70, ":/ScribolantDemo/delete.bmp", 0,
                               "Delete", DeleteHint);
  SpeedButton1->SetOnClick(TNotifyEvent(this, &TForm1::SpeedButton1Click));

  SpeedButton7 = NewToolButton(this, Panel1, "SpeedButton7", 40, ":/ScribolantDemo/text.bmp", 1,
                               "Text", TextHint);
  SpeedButton7->SetOnClick(TNotifyEvent(this, &TForm1::SpeedButton7Click));

  Label2 = NewLabel(this, Panel1, "Label2", 120, 19, 70, 15, "Scribolant:");
  Label7 = NewLabel(this, Panel1, "Label7", 16, 56, 54, 15, "FontColor");
  Label8 = NewLabel(this, Panel1, "Label8", 184, 56, 47, 15, "FontSize");

  CheckBox1 = Place(new TCheckBox(this), Panel1, 312, 55, 73, 17);
  CheckBox1->SetName("CheckBox1");
  CheckBox1->SetCaption("Shadow?");
  CheckBox1->SetChecked(true);
  CheckBox1->SetTabOrder(0);
  CheckBox1->SetOnClick(TNotifyEvent(this, &TForm1::CheckBox1Click));

  ColorBox1 = Place(new TColorBox(this), Panel1, 72, 52, 89, 22);
  ColorBox1->SetName("ColorBox1");
  ColorBox1->SetSelected(clYellow);
  ColorBox1->SetItemHeight(16);
  ColorBox1->SetTabOrder(1);
  ColorBox1->SetOnChange(TNotifyEvent(this, &TForm1::ColorBox1Change));

  Edit1 = Place(new TEdit(this), Panel1, 192, 16, 193, 20);
  Edit1->SetName("Edit1");
  const TFont editFont = DemoFont("Verdana", -10);
  Edit1->SetFont(&editFont);
  Edit1->SetText("Write text on TImage!");
  Edit1->SetTabOrder(2);
  Edit1->SetOnChange(TNotifyEvent(this, &TForm1::Edit1Change));

  SpinEdit1 = Place(new TSpinEdit(this), Panel1, 240, 51, 41, 24);
  SpinEdit1->SetName("SpinEdit1");
  // These limits also bound the size dialog of the context menu, which reads them from here.
  SpinEdit1->SetMinValue(2);
  SpinEdit1->SetMaxValue(40);
  SpinEdit1->SetIncrement(1);
  SpinEdit1->SetValue(20);
  SpinEdit1->SetTabOrder(3);
  SpinEdit1->SetOnChange(TNotifyEvent(this, &TForm1::SpinEdit1Change));

  BitBtn2 = NewButton(this, "BitBtn2", 360, 264, 113, 41, "", 1);
  BitBtn2->SetKind(bkClose);

  BitBtn3 = NewButton(this, "BitBtn3", 360, 192, 113, 41, "", 2);
  BitBtn3->SetKind(bkHelp);
  // Set after the kind, because choosing a kind gives the button that kind's standard caption,
  // which would replace this one.
  BitBtn3->SetCaption("About");
  BitBtn3->SetOnClick(TNotifyEvent(this, &TForm1::BitBtn3Click));

  BitBtn1 = NewButton(this, "BitBtn1", 64, 360, 129, 33, "GetSelectedText", 3);
  BitBtn1->SetOnClick(TNotifyEvent(this, &TForm1::BitBtn1Click));

  BitBtn4 = NewButton(this, "BitBtn4", 64, 400, 129, 33, "Change SelectedText", 4);
  BitBtn4->SetOnClick(TNotifyEvent(this, &TForm1::BitBtn4Click));

  BitBtn5 = NewButton(this, "BitBtn5", 216, 360, 113, 33, "Get No1 Text", 5);
  BitBtn5->SetOnClick(TNotifyEvent(this, &TForm1::BitBtn5Click));

  BitBtn6 = NewButton(this, "BitBtn6", 216, 400, 113, 33, "Set No1 Text", 6);
  BitBtn6->SetOnClick(TNotifyEvent(this, &TForm1::BitBtn6Click));

  BitBtn7 = NewButton(this, "BitBtn7", 360, 144, 113, 33, "GetImage", 7);
  BitBtn7->SetOnClick(TNotifyEvent(this, &TForm1::BitBtn7Click));

  MyScribolant1 = new TMyScribolant(this);
  MyScribolant1->SetName("MyScribolant1");
  // The component's starting style repeats what the tool bar shows: yellow, shadow on, size 20. At
  // 96 pixels per inch 20 points are 20 * 96 / 72 = 26.7, so about 27 pixels, hence the height of
  // -27. Change a starting value in both places.
  TFont captionFont = DemoFont("Arial", -27);
  captionFont.SetColor(clYellow);
  MyScribolant1->SetFont(&captionFont);
  MyScribolant1->SetShapeTool(SpSelecting);
  MyScribolant1->SetColorofDrawing(clBlack);
  MyScribolant1->SetColorOfShadow(clBlack);
  MyScribolant1->SetColorOfHot(clGray);
  MyScribolant1->SetShadow(true);
  MyScribolant1->SetText("Scribolant");
  MyScribolant1->SetEditOnDoubleClick(true);
  // Needs Image1 to exist, as it hooks the picture's context menu event.
  BuildPopupMenu();

  // The settings that name other controls, once every control exists.
  Label2->SetFocusControl(Edit1);
  // The labels beside the colour box and the spin edit name them for screen readers.
  Label7->SetFocusControl(ColorBox1);
  Label8->SetFocusControl(SpinEdit1);
  MyScribolant1->SetLabelXY(Label1);
  MyScribolant1->SetAComponent(Image1);
}

// Replaces the constructor's "Scribolant" with the field's starting text; Edit1Change then keeps
// the component in step with each edit.
void TForm1::FormCreate(TObject*) {
  MyScribolant1->SetText(Edit1->Text());
}

void TForm1::SelectBtnClick(TObject*) {
  MyScribolant1->SetShapeTool(SpSelecting);
}

void TForm1::SpeedButton7Click(TObject*) {
  MyScribolant1->SetShapeTool(SpText);
}

// The button stays enabled with no caption selected, unlike the menu's Delete, so the component
// gets the call in that case too.
void TForm1::SpeedButton1Click(TObject*) {
  MyScribolant1->DeleteSelected();
}

void TForm1::Edit1Change(TObject*) {
  MyScribolant1->SetText(Edit1->Text());
}

// Changes the component's own font in place, so a colour chosen here keeps the size set by
// SpinEdit1Change, and the other way round.
void TForm1::ColorBox1Change(TObject*) {
  MyScribolant1->Font()->SetColor(ColorBox1->Selected());
}

void TForm1::SpinEdit1Change(TObject*) {
  MyScribolant1->Font()->SetSize(SpinEdit1->Value());
}

void TForm1::CheckBox1Click(TObject*) {
  MyScribolant1->SetShadow(CheckBox1->Checked());
}

void TForm1::BitBtn1Click(TObject*) {
  ShowMessage(MyScribolant1->GetSelectedText());
}

// InputBox returns its default text when cancelled, so cancelling and confirming the same text
// look alike here: both end in "Text not Changed!".
void TForm1::BitBtn4Click(TObject*) {
  const std::string s = InputBox("Input Box", "Prompt", MyScribolant1->GetSelectedText());
  if (s == MyScribolant1->GetSelectedText()) {
    ShowMessage("Text not Changed!");
    return;
  }
  // A false result, meaning no text was set, passes without a message.
  if (MyScribolant1->SetSelectedText(s)) ShowMessage("TextChanged!");
}

// Addresses the caption by the fixed number 1, whatever is selected, as does BitBtn6Click.
void TForm1::BitBtn5Click(TObject*) {
  ShowMessage(MyScribolant1->GetShapeText(1));
}

void TForm1::BitBtn6Click(TObject*) {
  if (MyScribolant1->SetShapeText(1, "NewText")) ShowMessage("TextChanged!");
}

// main creates AboutBox and Form3 after this form, so neither may be used from the constructor;
// both exist by the time Run delivers clicks.
void TForm1::BitBtn3Click(TObject*) {
  AboutBox->ShowModal();
}

void TForm1::BitBtn7Click(TObject*) {
  Form3->ShowModal();
}

// The picture's keys, wherever the focus is, except in the three fields that edit with them.
void TForm1::FormKeyDown(TObject*, TKeyCode& Key, TShiftState Shift) {
  // The text field, the size field and the colour box keep the keys for their own editing and
  // choosing; Escape ends a press with the mouse button held, and F2 (which no field uses) edits
  // the selected caption, wherever the focus is.
  const TKeyCode F2 = VK_F1 + 1;
  // With the focus in Edit1, Delete returns here and edits the field, while Escape goes on to the
  // component.
  if (Key != VK_ESCAPE && Key != F2 &&
      (Edit1->Focused() || SpinEdit1->Focused() || ColorBox1->Focused()))
    return;
  // Function keys have consecutive codes, so VK_F1 + 9 is F10. With Ctrl or Alt held as well, F10
  // falls through to HandleKey.
  if (Key == VK_APPS || (Key == VK_F1 + 9 && Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) &&
                         !Shift.Contains(ssAlt))) {
    // The Menu key or Shift+F10: the context menu of the selected caption.
    if (ShowCaptionMenu()) Key = 0;
    // Returns even when no menu was shown. Key then keeps its value and is not marked as used.
    return;
  }
  MyScribolant1->HandleKey(Key, Shift);
}
