#include <Scribolant/Scribolant.h>

// Which caption is selected, as the host changes it.

void TMyScribolant::ClearSelection() {
  if (SelectedIndex() < 0) return;
  // A caption being dragged is let go where it was first: its outline goes with the repaint.
  EndPress();
  for (auto& shape : Shapes)
    shape->Selected = false;
  RedrawAll();
}
