#pragma once
// Translation of the toolkit's mouse events; used inside the platform only.
#include "Events.h"

#include <QMouseEvent>
#include <optional>

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
inline TShiftState ShiftStateOf(const QMouseEvent& e) { return ShiftStateOf(e.modifiers(), e.buttons()); }
