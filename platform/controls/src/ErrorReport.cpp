#include <Scribolant/ErrorReport.h>

#include <Scribolant/Application.h>

#include <QCoreApplication>
#include <cstdio>

namespace Scribolant {

namespace {
TErrorReporter& Reporter() {
  static TErrorReporter reporter;
  return reporter;
}

void DefaultReport(const std::string& message) {
  // A program run by the application object shows it in a message box; any other (a plain Qt
  // host, a test, a tool) writes it to the standard error stream, since a box would stop a program
  // that no one watches.
  if (Application) {
    Application->ShowException(message);
    return;
  }
  ReportPlainly(message);
}

std::string MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}
} // namespace

void ReportPlainly(const std::string& message) noexcept {
  const QString name = QCoreApplication::applicationName();
  if (name.isEmpty())
    std::fprintf(stderr, "%s\n", message.c_str());
  else
    std::fprintf(stderr, "%s: %s\n", name.toLocal8Bit().constData(), message.c_str());
  std::fflush(stderr);
}

// An empty reporter brings back the default report. The previous one is returned so that a caller
// can restore it.
TErrorReporter SetErrorReporter(TErrorReporter reporter) {
  TErrorReporter previous = std::move(Reporter());
  Reporter() = std::move(reporter);
  return previous;
}

// Being noexcept, it must also catch what the reporter itself throws, or the program would
// terminate.
void HandleException(std::exception_ptr error) noexcept {
  try {
    const std::string message = MessageOf(error);
    if (Reporter())
      Reporter()(message);
    else
      DefaultReport(message);
  } catch (...) {
    std::fprintf(stderr, "error while reporting an error\n");
  }
}

} // namespace Scribolant
