// Editing a caption's text where it stands: the editor over its box, and what ends an edit.
#include <Scribolant/Scribolant.h>

#include <algorithm>

bool TMyScribolant::EditSelected() {
  const int index = SelectedIndex();
  if (index < 0 || !FAComponent) return false;
  EndEdit(true);
  EndPress();
  TMyShape* shape = Shapes[std::size_t(index)].get();
  if (!FEditor) {
    FEditor = std::make_unique<TInPlaceEdit>(nullptr);
    FEditor->SetOnAccept(TNotifyEvent([this](TObject*) { EndEdit(true); }));
    FEditor->SetOnCancel(TNotifyEvent([this](TObject*) { EndEdit(false); }));
    FEditor->SetMaxLength(int(decltype(TMyShape::Caption)::Capacity)); // what a caption holds
  }
  FEditor->SetParent(FAComponent);
  FEditor->SetFont(shape->Font.get());
  FEditor->SetText(shape->Caption.str());
  const TPoint p0 = shape->GetPoint(0), p1 = shape->GetPoint(1);
  FEditor->PlaceText(p0.X, p0.Y, int(std::clamp(0LL + p1.X - p0.X, 0LL, 1LL << 24)),
                     int(std::clamp(0LL + p1.Y - p0.Y, 0LL, 1LL << 24)));
  FEdited = shape;
  Repaint(); // without the caption: the editor shows its text
  FEditor->Open();
  return true;
}

void TMyScribolant::EndEdit(bool Commit) {
  if (!FEdited) return;
  TMyShape* shape = FEdited;
  const std::string text = FEditor->Text();
  FEdited = nullptr;
  FEditor->Close();
  const auto it = std::find_if(Shapes.begin(), Shapes.end(),
                               [shape](const auto& s) { return s.get() == shape; });
  // A caption deleted meanwhile takes no text.
  if (Commit && it != Shapes.end() && text != shape->Caption.str())
    SetShapeText(int(it - Shapes.begin()), text);
  else
    Repaint();
}

void TMyScribolant::NoteEditPress(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FEditAtRelease = FEditOnDoubleClick && Button == mbLeft && Shift.Contains(ssDouble) &&
                   (ActionMode == amMove || ActionMode == amResize);
  FEditPressAt = Point(X, Y);
}

// A double click opens the editor where it lets go; a second press that dragged the caption
// away was a move, and the caption stays where it was dropped, not edited.
void TMyScribolant::EditAfterRelease(int X, int Y) {
  if (!FEditAtRelease) return;
  FEditAtRelease = false;
  if (X == FEditPressAt.X && Y == FEditPressAt.Y) EditSelected();
}
