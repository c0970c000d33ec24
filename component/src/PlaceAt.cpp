// Placing a caption without the mouse, at a point or in the middle of the picture: the press and
// the release of a click at one point.
#include <Scribolant/Scribolant.h>

bool TMyScribolant::PlaceAt(int X, int Y) {
  if (!FAComponent) return false;
  EndPress();
  const TActionMode mode = ActionMode;
  ActionMode = amCreate;
  try {
    HandleMouseDown(mbLeft, {}, X, Y);
    HandleMouseUp(mbLeft, {}, X, Y);
  } catch (...) {
    ActionMode = mode;
    throw;
  }
  ActionMode = mode;
  return true;
}

bool TMyScribolant::PlaceInTheMiddle() {
  if (!FAComponent || !ImageCanvas) return false;
  // Measured as the placing measures it, so that the caption's middle is the picture's.
  const decltype(TMyShape::Caption) text(FText); // what the placed caption keeps of it
  ImageCanvas->SetFont(FFont.get());
  const long long w = ImageCanvas->TextWidth(text), h = ImageCanvas->TextHeight(text);
  return PlaceAt(Scribolant::ClampToInt((FAComponent->Width() - w) / 2),
                 Scribolant::ClampToInt((FAComponent->Height() - h) / 2));
}
