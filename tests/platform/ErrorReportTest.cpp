// The error report's default forms: without an application object, an error that escapes a
// handler is written to the standard error stream and the program goes on (a message box would
// stop a program that no one watches).
#include "ErrorLog.h"
#include <Scribolant/Application.h>
#include <Scribolant/ErrorReport.h>
#include <Scribolant/Image.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using namespace Scribolant;

namespace {
TEST(ErrorReportTest, WithoutAnApplicationAnErrorFromAHandlerGoesToStandardError) {
  ASSERT_EQ(Application, nullptr);
  const TErrorReporter recorded = SetErrorReporter({}); // the default
  TImage image(nullptr);
  image.SetBounds(0, 0, 50, 40);
  int calls = 0;
  image.SetOnMouseDown(
      TMouseEvent(std::function<void(TObject*, TMouseButton, TShiftState, int, int)>(
          [&](TObject*, TMouseButton, TShiftState, int, int) {
            ++calls;
            throw std::runtime_error("The host's handler failed");
          })));
  image.Handle()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(image.Handle()));
  testing::internal::CaptureStderr();
  QTest::mouseClick(image.Handle(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(image.Handle(), Qt::LeftButton, {}, QPoint(6, 5));
  const std::string written = testing::internal::GetCapturedStderr();
  SetErrorReporter(recorded);
  EXPECT_EQ(calls, 2) << "the program went on";
  const std::string line =
      QCoreApplication::applicationName().toStdString() + ": The host's handler failed\n";
  EXPECT_EQ(written, line + line);
  EXPECT_TRUE(ReportedErrors().empty());
}
} // namespace
