// The main window's context menu on the picture.
#include "Unit1.h"

#include <Scribolant/ChoiceDialogs.h>

// The order of the Add calls must match TMenuItem, because PopupMenu1Popup uses those values as
// item positions: "Edit text" is miEditText, 0, and "Redo" is miRedo, 5. A new item needs the same
// place in both.
void TForm1::BuildPopupMenu() {
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  PopupMenu1->Add("&Edit text", TNotifyEvent(this, &TForm1::EditText1Click));
  PopupMenu1->Add("&Colour\u2026", TNotifyEvent(this, &TForm1::Colour1Click));
  PopupMenu1->Add("&Size\u2026", TNotifyEvent(this, &TForm1::Size1Click));
  PopupMenu1->Add("&Delete", TNotifyEvent(this, &TForm1::Delete1Click));
  PopupMenu1->Add("&Undo", TNotifyEvent(this, &TForm1::Undo1Click));
  PopupMenu1->Add("&Redo", TNotifyEvent(this, &TForm1::Redo1Click));
  PopupMenu1->SetOnPopup(TNotifyEvent(this, &TForm1::PopupMenu1Popup));
  Image1->SetOnContextPopup(TContextPopupEvent(this, &TForm1::Image1ContextPopup));
}

// On the early return Handled is left as it came in; it is set only once the menu has been shown.
void TForm1::Image1ContextPopup(TObject*, TPoint MousePos, bool& Handled) {
  if (MyScribolant1->GetPressState() == 9) return; // not in the middle of a drag
  PopupMenu1->Popup(Image1, MousePos.X, MousePos.Y);
  Handled = true;
}

// Each item is enabled only where it would do something.
void TForm1::PopupMenu1Popup(TObject*) {
  const bool selected = MyScribolant1->SelectedIndex() >= 0;
  for (TMenuItem item : {miEditText, miColour, miSize, miDelete})
    PopupMenu1->SetEnabled(item, selected);
  // Undo and redo depend on the component's history, not on the selection, so they can be enabled
  // with no caption selected.
  PopupMenu1->SetEnabled(miUndo, MyScribolant1->CanUndo());
  PopupMenu1->SetEnabled(miRedo, MyScribolant1->CanRedo());
}

void TForm1::EditText1Click(TObject*) {
  MyScribolant1->EditSelected();
}

// Colour and size restyle the selected caption only; the colour box and the size field go on
// setting the style of new captions.
void TForm1::Colour1Click(TObject*) {
  // With nothing selected the index is negative and the null test ends the handler.
  const TFont* font = MyScribolant1->GetShapeFont(MyScribolant1->SelectedIndex());
  if (!font) return;
  TColor colour = font->Color();
  if (!SelectColor("Colour", colour)) return;
  // Works on a copy, since the caption's font is const here; name, size and style carry over and
  // just the colour differs.
  TFont restyled = *font;
  restyled.SetColor(colour);
  MyScribolant1->SetSelectedFont(&restyled);
}

// Follows the same steps as Colour1Click, with the size held to SpinEdit1's limits, 2 to 40.
void TForm1::Size1Click(TObject*) {
  const TFont* font = MyScribolant1->GetShapeFont(MyScribolant1->SelectedIndex());
  if (!font) return;
  int size = font->Size();
  if (!InputNumber("Size", "Font size (points):", size, SpinEdit1->MinValue(),
                   SpinEdit1->MaxValue()))
    return;
  TFont restyled = *font;
  restyled.SetSize(size);
  MyScribolant1->SetSelectedFont(&restyled);
}

void TForm1::Delete1Click(TObject*) {
  MyScribolant1->DeleteSelected();
}

void TForm1::Undo1Click(TObject*) {
  MyScribolant1->Undo();
}

void TForm1::Redo1Click(TObject*) {
  MyScribolant1->Redo();
}

// Takes the X of the first corner and the Y of the second, relative to Image1: corners (10, 20)
// and (90, 45) put the menu at (10, 45). The result tells FormKeyDown whether to use up the key.
bool TForm1::ShowCaptionMenu() {
  const TMyShape* shape = MyScribolant1->GetShape(MyScribolant1->SelectedIndex());
  if (!shape) return false;
  PopupMenu1->Popup(Image1, shape->GetPoint(0).X, shape->GetPoint(1).Y);
  return true;
}
