#include <Scribolant/Scribolant.h>

// Which caption is selected, as the host or the keyboard changes it: none, or the next or the
// previous caption in index order.

void TMyScribolant::ClearSelection() {
  if (SelectedIndex() < 0) return;
  // A caption being dragged is let go where it was first: its outline goes with the repaint.
  EndPress();
  for (auto& shape : Shapes)
    shape->Selected = false;
  Repaint();
}

bool TMyScribolant::SelectNext() {
  return SelectStep(1);
}

bool TMyScribolant::SelectPrevious() {
  return SelectStep(-1);
}

bool TMyScribolant::SelectStep(int Step) {
  const int count = ShapeCount();
  if (count == 0) return false;
  const bool cancelled = EndPress();
  const int from = SelectedIndex();
  const int to = from < 0 ? (Step > 0 ? 0 : count - 1) : (from + Step + count) % count;
  TMyShape* shape = Shapes[std::size_t(to)].get();
  // The handles move by being drawn again, in not-exclusive-or: the picture is otherwise as it
  // was. After a cancelled press the repaint takes its outlines away.
  if (CurrentShape && CurrentShape != shape) CurrentShape->Deselect();
  CurrentShape = shape;
  if (cancelled) {
    shape->Selected = true;
    Repaint();
  } else {
    shape->Select();
    UpdateAccessibleView();
  }
  return true;
}
