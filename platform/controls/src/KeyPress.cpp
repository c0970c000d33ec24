/*
 * Pairs a key event's code with its modifiers and the mouse buttons, which come from the
 * application since key events carry none.
 */
#include <Scribolant/KeyPress.h>

#include "Mouse.h"

#include <QGuiApplication>

using namespace Scribolant::Internal;

TKeyPress KeyPressOf(const QKeyEvent& Event) {
  return {KeyCodeOf(Event.key()), ShiftStateOf(Event.modifiers(), QGuiApplication::mouseButtons())};
}
