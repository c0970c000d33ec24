/*
 * Translates Qt's mouse buttons and modifier keys into the library's own enum and set. Both
 * functions are stateless.
 */
#include "Mouse.h"

namespace Scribolant::Internal {

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button) {
  switch (button) {
  case Qt::LeftButton:
    return mbLeft;
  case Qt::RightButton:
    return mbRight;
  case Qt::MiddleButton:
    return mbMiddle;
  default:
    // Other buttons, such as Qt::BackButton, have no counterpart, so callers must test the result
    // before using it.
    return std::nullopt;
  }
}

// Modifiers and held buttons share one set; ssDouble is never set here.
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

} // namespace Scribolant::Internal
