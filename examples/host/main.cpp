// A host of the caption component: a picture drawn in code, the component on it, a label for the
// mouse position, a tool switch, the text for new captions and a button that deletes the selected
// caption. With --quit-after-start it places one caption through the image's mouse events,
// prints what the component then holds, and ends without waiting for the user.
#include <Scribolant/Application.h>
#include <Scribolant/BitBtn.h>
#include <Scribolant/CheckBox.h>
#include <Scribolant/Edit.h>
#include <Scribolant/Form.h>
#include <Scribolant/Image.h>
#include <Scribolant/Label.h>
#include <Scribolant/Scribolant.h>

#include <cstdio>
#include <string>

class THostForm : public TForm {
public:
  explicit THostForm(TComponent* Owner);

  TImage* Image;
  TLabel* Position;
  TCheckBox* TextTool;
  TEdit* CaptionText;
  TBitBtn* DeleteButton;
  TMyScribolant* Captions;

private:
  void TextToolClick(TObject*) {
    Captions->SetShapeTool(TextTool->Checked() ? SpText : SpSelecting);
  }
  void CaptionTextChange(TObject*) { Captions->SetText(CaptionText->Text()); }
  void DeleteButtonClick(TObject*) { Captions->DeleteSelected(); }
};

namespace {
template <class T>
T* Place(T* control, TControl* parent, int left, int top, int width, int height) {
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

void Fill(TCanvas* canvas, TColor color, int left, int top, int right, int bottom) {
  canvas->Pen()->SetColor(color);
  canvas->Brush()->SetColor(color);
  canvas->Rectangle(left, top, right, bottom);
}

// A landscape: sky, sun, a field and a house.
void DrawPicture(TCanvas* canvas, int width, int height) {
  Fill(canvas, clSkyBlue, 0, 0, width, height);
  Fill(canvas, clYellow, width - 70, 20, width - 30, 60);
  Fill(canvas, clGreen, 0, height * 2 / 3, width, height);
  Fill(canvas, clMaroon, 60, height * 2 / 3 - 50, 130, height * 2 / 3);
  Fill(canvas, clCream, 80, height * 2 / 3 - 30, 100, height * 2 / 3 - 10);
}
} // namespace

THostForm::THostForm(TComponent* Owner) : TForm(Owner) {
  SetCaption("Scribolant host");
  SetClientSize(440, 300);

  Image = Place(new TImage(this), this, 10, 10, 320, 240);
  DrawPicture(Image->Canvas(), Image->Width(), Image->Height()); // a white bitmap of its size

  Position = Place(new TLabel(this), this, 340, 10, 90, 16);
  TextTool = Place(new TCheckBox(this), this, 340, 40, 90, 20);
  TextTool->SetCaption("&Text tool");
  TextTool->SetOnClick(TNotifyEvent(this, &THostForm::TextToolClick));
  CaptionText = Place(new TEdit(this), this, 10, 265, 320, 24);
  CaptionText->SetText("Hello");
  CaptionText->SetAccessibleName("Caption text");
  CaptionText->SetOnChange(TNotifyEvent(this, &THostForm::CaptionTextChange));
  DeleteButton = Place(new TBitBtn(this), this, 340, 70, 90, 30);
  DeleteButton->SetCaption("&Delete");
  DeleteButton->SetOnClick(TNotifyEvent(this, &THostForm::DeleteButtonClick));

  Captions = new TMyScribolant(this);
  TFont font;
  font.SetHeight(-24);
  font.SetColor(clWhite);
  Captions->SetFont(&font);
  Captions->SetShadow(true);
  Captions->SetText(CaptionText->Text());
  Captions->SetShapeTool(SpSelecting);
  Captions->SetLabelXY(Position);
  Captions->SetAComponent(Image); // last: the snapshot is taken from the picture drawn above
}

int main(int argc, char** argv) {
  const bool quitAfterStart = argc > 1 && std::string(argv[1]) == "--quit-after-start";
  TApplication application(argc, argv);
  Application->Initialize();
  THostForm* form = nullptr;
  Application->CreateForm(form);
  if (quitAfterStart) {
    form->Show();
    form->TextTool->SetChecked(true); // runs its OnClick: the text tool
    form->Image->OnMouseMove()(form->Image, {}, 20, 30);
    form->Image->OnMouseDown()(form->Image, mbLeft, {ssLeft}, 20, 30);
    form->Image->OnMouseUp()(form->Image, mbLeft, {}, 20, 30);
    std::printf("%d caption \"%s\" at %s\n", form->Captions->ShapeCount(),
                form->Captions->GetSelectedText().c_str(), form->Position->Caption().c_str());
    form->Close(); // closing the main window ends the application: Run returns at once
  }
  Application->Run();
  return 0;
}
