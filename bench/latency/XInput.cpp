/*
 * Sends synthetic input to the X server and reads window pixels back, all over one display
 * connection. The XTest functions are looked up at run time and called through pointers, so the
 * constructor throws if one is absent. Input calls flush without waiting for a reply, while
 * focusing and syncing wait until the server has caught up.
 */
#include "XInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

namespace latency {

TXInput::TXInput() {
  FDisplay = XOpenDisplay(nullptr);
  if (!FDisplay) throw std::runtime_error("no X display");
  FXtst = dlopen("libXtst.so.6", RTLD_NOW);
  if (!FXtst) throw std::runtime_error("no libXtst.so.6");
  FMotion = reinterpret_cast<decltype(FMotion)>(dlsym(FXtst, "XTestFakeMotionEvent"));
  FButtonEvent = reinterpret_cast<decltype(FButtonEvent)>(dlsym(FXtst, "XTestFakeButtonEvent"));
  FKeyEvent = reinterpret_cast<decltype(FKeyEvent)>(dlsym(FXtst, "XTestFakeKeyEvent"));
  if (!FMotion || !FButtonEvent || !FKeyEvent) throw std::runtime_error("XTest incomplete");
}

TXInput::~TXInput() {
  // The display is closed first, since closing it can run hooks that the XTest library registered
  // on it.
  if (FDisplay) XCloseDisplay(FDisplay);
  if (FXtst) dlclose(FXtst);
}

void TXInput::Move(QPoint at) {
  FMotion(FDisplay, -1, at.x(), at.y(), 0);
  XFlush(FDisplay);
}

void TXInput::Button(bool press) {
  FButtonEvent(FDisplay, 1, press, 0);
  XFlush(FDisplay);
}

void TXInput::Key(const char* keysym, bool press) {
  FKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, XStringToKeysym(keysym)), press, 0);
  XFlush(FDisplay);
}

void TXInput::Focus(unsigned long window) {
  XSetInputFocus(FDisplay, window, RevertToParent, CurrentTime);
  XSync(FDisplay, False);
}

void TXInput::Sync() {
  XSync(FDisplay, False);
}

std::vector<char> TXInput::Pixels(unsigned long window, QRect r) {
  XImage* image = XGetImage(FDisplay, window, r.x(), r.y(), unsigned(r.width()),
                            unsigned(r.height()), AllPlanes, ZPixmap);
  if (!image) return {};
  // Rows are copied with their padding, before XDestroyImage frees them: 62 by 27 pixels at 32
  // bits give 248 * 27 = 6696 bytes.
  std::vector<char> out(image->data,
                        image->data + std::size_t(image->bytes_per_line) * std::size_t(r.height()));
  XDestroyImage(image);
  return out;
}

} // namespace latency
