#pragma once
// Input as the X server delivers a user's (XTest, loaded when the bench runs, so that building
// needs no XTest headers) and a look at what the server shows (XGetImage), over a connection of
// its own, used from the measuring thread only.
#include <QRect>
#include <string>
#include <vector>

using Display = struct _XDisplay;

namespace latency {

class TXInput {
public:
  TXInput(); // throws std::runtime_error without a display or XTest
  ~TXInput();
  TXInput(const TXInput&) = delete;
  TXInput& operator=(const TXInput&) = delete;

  void Move(QPoint at);    // the pointer to a point of the screen
  void Button(bool press); // the left button
  void Key(const char* keysym, bool press);
  void Focus(unsigned long window);
  void Sync(); // every request sent and answered
  // The window's pixels in the rectangle (window coordinates), as the server holds them now.
  std::vector<char> Pixels(unsigned long window, QRect r);

private:
  Display* FDisplay = nullptr;
  void* FXtst = nullptr;
  int (*FMotion)(Display*, int, int, int, unsigned long) = nullptr;
  int (*FButtonEvent)(Display*, unsigned, int, unsigned long) = nullptr;
  int (*FKeyEvent)(Display*, unsigned, int, unsigned long) = nullptr;
};

} // namespace latency
