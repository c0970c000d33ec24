#include <Scribolant/Scribolant.h>

// The keys every host gets, as a desktop program's users expect them of a picture with objects
// on it (Ctrl with an arrow selects instead of moving; Insert places a caption in the middle;
// Enter and F2 edit the selected caption where it stands). A key of the table is the component's
// whether or not it changes anything (an arrow with nothing selected does nothing, and still goes
// no further); Escape is taken only when it ends a press, so that it can still close a dialog or
// leave a field otherwise. Alt with any key is left to the host's menus.
bool TMyScribolant::HandleKey(TKeyCode& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    if (!CancelPress()) return false;
    Key = 0;
    return true;
  }
  if (Shift.Contains(ssAlt)) return false;
  const bool ctrl = Shift.Contains(ssCtrl);
  const int step = Shift.Contains(ssShift) ? 10 : 1;
  switch (Key) {
  case VK_RETURN:
  case VK_F1 + 1: // F2
    // Taken only when it opens the editor, so that Enter can still press a dialog's button.
    if (ctrl || Shift.Contains(ssShift) || !EditSelected()) return false;
    break;
  case VK_INSERT:
    if (ctrl || Shift.Contains(ssShift) || !PlaceInTheMiddle()) return false;
    break;
  case VK_DELETE:
  case VK_BACK:
    if (ctrl) return false;
    DeleteSelected();
    break;
  case VK_LEFT:
    if (ctrl)
      SelectPrevious();
    else
      MoveSelected(-step, 0);
    break;
  case VK_RIGHT:
    if (ctrl)
      SelectNext();
    else
      MoveSelected(step, 0);
    break;
  case VK_UP:
    if (ctrl)
      SelectPrevious();
    else
      MoveSelected(0, -step);
    break;
  case VK_DOWN:
    if (ctrl)
      SelectNext();
    else
      MoveSelected(0, step);
    break;
  case 'Z':
    if (!ctrl) return false;
    if (Shift.Contains(ssShift))
      Redo();
    else
      Undo();
    break;
  case 'Y':
    if (!ctrl || Shift.Contains(ssShift)) return false;
    Redo();
    break;
  default:
    return false;
  }
  Key = 0;
  return true;
}
