#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include <Scribolant/Application.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr const char* Usage =
    "Usage: ScribolantDemo [--help] [--version] [Qt's options, e.g. -platform offscreen]\n"
    "Shows the caption component at work: place one-line captions on a picture with the text\n"
    "tool, pick and drag them with the select tool (the README's \"The window\" tells the rest).\n"
    "  --help     print this and exit\n"
    "  --version  print the version and exit\n";

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Whether the toolkit has somewhere to show the window. Qt aborts without one; this says why
// first. A platform chosen on the command line or one that needs no display is left to Qt.
bool HasDisplay(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "-platform") return true;
  const std::string platform = Set("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
  if (platform.rfind("xcb", 0) == 0) return Set("DISPLAY");
  if (platform.rfind("wayland", 0) == 0) return Set("WAYLAND_DISPLAY");
  if (!platform.empty()) return true; // offscreen, minimal, vnc, eglfs, linuxfb, ...
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}
} // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("ScribolantDemo %s\n", SCRIBOLANT_VERSION);
      return 0;
    }
  }
  if (!HasDisplay(argc, argv)) {
    std::fputs("ScribolantDemo: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
               "unset); start it under a virtual one: xvfb-run -a ScribolantDemo\n",
               stderr);
    return 1;
  }
  TApplication application(argc, argv);
  Application->Initialize();
  Application->SetTitle("ScribolantDemo");
  Application->SetIcon(":/ScribolantDemo/icon.png");
  Application->CreateForm(Form1);
  Application->CreateForm(AboutBox);
  Application->CreateForm(Form3);
  Application->Run();
  return 0;
}
