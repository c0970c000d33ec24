#pragma once
#include <Scribolant/Events.h>

class QKeyEvent;

// A key as the windows report it (TForm's OnKeyDown), for a program that receives the toolkit's
// key events itself. In a Qt widget's keyPressEvent:
//
//   if (TKeyPress k = KeyPressOf(*e); !Captions->HandleKey(k.Key, k.Shift))
//     QMainWindow::keyPressEvent(e);
struct TKeyPress {
  TKeyCode Key = 0; // 0 for a key that has no virtual-key code
  TShiftState Shift;
};

// The key, the modifiers held with it, and the mouse buttons held at that moment.
TKeyPress KeyPressOf(const QKeyEvent& Event);
