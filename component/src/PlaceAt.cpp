// Placing a caption without the mouse: the press and the release of a click at one point.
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
