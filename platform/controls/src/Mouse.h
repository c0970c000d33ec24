#pragma once
// Translation of the toolkit's mouse events; used inside the platform only.
#include <Scribolant/Events.h>

#include <QMouseEvent>
#include <optional>

namespace Scribolant::Internal {

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
inline TShiftState ShiftStateOf(const QMouseEvent& e) {
  return ShiftStateOf(e.modifiers(), e.buttons());
}

} // namespace Scribolant::Internal
