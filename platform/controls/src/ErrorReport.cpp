/*
 * Turns a caught exception into a message and hands it to the installed reporter or, when there is
 * none, to a message box or stderr.
 */
#include <Scribolant/ErrorReport.h>

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace Scribolant {

namespace {
TErrorReporter& Reporter() {
  static TErrorReporter reporter;
  return reporter;
}

void DefaultReport(const std::string& message) {
  // A message box needs a QApplication; with no application object, or one without widgets, the
  // message goes to stderr.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                          QString::fromLocal8Bit(message.c_str()));
    return;
  }
  std::fprintf(stderr, "%s\n", message.c_str());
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
