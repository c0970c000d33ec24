#pragma once
// Translation of the toolkit's mouse and key events; used inside the platform only.
#include <Scribolant/Events.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

namespace Scribolant::Internal {

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
inline TShiftState ShiftStateOf(const QMouseEvent& e) {
  return ShiftStateOf(e.modifiers(), e.buttons());
}

// The virtual-key code of a toolkit key, or 0 for a key that has none.
TKeyCode KeyCodeOf(int qtKey);

} // namespace Scribolant::Internal
