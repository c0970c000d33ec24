#pragma once
#include <exception>
#include <functional>
#include <string>

namespace Scribolant {

// The application's error report. Whatever escapes code that the toolkit called (an event
// handler, a paint, a timer) ends here instead of reaching the toolkit. By default, while a
// TApplication exists, the message is shown in a message box titled with the program's name;
// without one (a plain Qt program) it takes the plain form: one line "<program>: <message>" on the
// standard error stream, and the program goes on. A program or a test may install its own.
using TErrorReporter = std::function<void(const std::string& message)>;

// Installs a reporter and answers the previous one; an empty one restores the default.
TErrorReporter SetErrorReporter(TErrorReporter reporter);

// The plain form: writes "<program>: <message>" to the standard error stream.
void ReportPlainly(const std::string& message) noexcept;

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
