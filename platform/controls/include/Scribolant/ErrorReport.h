#pragma once
#include <exception>
#include <functional>
#include <string>

namespace Scribolant {

// The application's error report. Whatever escapes code that the toolkit called (an event
// handler, a paint, a timer) ends here instead of reaching the toolkit. By default the message is
// shown in a message box titled with the program's name; a program or a test may install its own.
using TErrorReporter = std::function<void(const std::string& message)>;

// Installs a reporter and answers the previous one; an empty one restores the default.
TErrorReporter SetErrorReporter(TErrorReporter reporter);

// Reports the given exception; never throws.
void HandleException(std::exception_ptr error) noexcept;

// Runs f; anything it throws goes to the error report.
template <class F> void Guarded(F&& f) noexcept {
  try {
    f();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

} // namespace Scribolant
