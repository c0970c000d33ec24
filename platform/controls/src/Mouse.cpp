/*
 * Translates Qt's mouse buttons, modifiers and keys into the library's own values, without keeping
 * any state. What has no counterpart gives an empty optional, is left out of the set, or becomes
 * key code 0.
 */
#include "Mouse.h"

namespace Scribolant::Internal {

// Other buttons, such as back and forward, give no value, and the image control then calls no
// handler for them.
std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button) {
  switch (button) {
  case Qt::LeftButton:
    return mbLeft;
  case Qt::RightButton:
    return mbRight;
  case Qt::MiddleButton:
    return mbMiddle;
  default:
    return std::nullopt;
  }
}

// The result is a set, so Shift held with the left button gives both ssShift and ssLeft.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s.Include(ssShift);
  if (modifiers & Qt::AltModifier) s.Include(ssAlt);
  if (modifiers & Qt::ControlModifier) s.Include(ssCtrl);
  if (buttons & Qt::LeftButton) s.Include(ssLeft);
  if (buttons & Qt::RightButton) s.Include(ssRight);
  if (buttons & Qt::MiddleButton) s.Include(ssMiddle);
  return s;
}

TKeyCode KeyCodeOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return TKeyCode(qtKey); // the toolkit codes them as their upper-case characters too
  // Both ranges run in sequence, so the offset carries over: Key_F5 is Key_F1 + 4 and becomes
  // VK_F1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return TKeyCode(VK_F1 + (qtKey - Qt::Key_F1));
  switch (qtKey) {
  case Qt::Key_Backspace:
    return VK_BACK;
  case Qt::Key_Tab:
  // Qt reports Shift+Tab as Backtab; the shift itself is found in the shift state.
  case Qt::Key_Backtab:
    return VK_TAB;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return VK_RETURN;
  case Qt::Key_Shift:
    return VK_SHIFT;
  case Qt::Key_Control:
    return VK_CONTROL;
  case Qt::Key_Alt:
    return VK_MENU;
  case Qt::Key_Escape:
    return VK_ESCAPE;
  case Qt::Key_Space:
    return VK_SPACE;
  case Qt::Key_PageUp:
    return VK_PRIOR;
  case Qt::Key_PageDown:
    return VK_NEXT;
  case Qt::Key_End:
    return VK_END;
  case Qt::Key_Home:
    return VK_HOME;
  case Qt::Key_Left:
    return VK_LEFT;
  case Qt::Key_Up:
    return VK_UP;
  case Qt::Key_Right:
    return VK_RIGHT;
  case Qt::Key_Down:
    return VK_DOWN;
  case Qt::Key_Insert:
    return VK_INSERT;
  case Qt::Key_Delete:
    return VK_DELETE;
  case Qt::Key_Menu:
    return VK_APPS;
  default:
    return 0;
  }
}

} // namespace Scribolant::Internal
