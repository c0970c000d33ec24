/*
 * Runs the tests under one Qt application, collecting reported errors in a list that is emptied
 * before each test.
 */
#include "ErrorLog.h"
#include <Scribolant/ErrorReport.h>

#include <QApplication>
#include <gtest/gtest.h>

using namespace Scribolant;

namespace {
// Every test starts with an empty error report.
class ClearErrors : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { ReportedErrors().clear(); }
};
} // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which picks its platform plugin when constructed; a non-empty
  // preset value is kept.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  // GoogleTest takes ownership of the listener and deletes it.
  testing::UnitTest::GetInstance()->listeners().Append(new ClearErrors);
  SetErrorReporter([](const std::string& message) { ReportedErrors().push_back(message); });
  return RUN_ALL_TESTS();
}
