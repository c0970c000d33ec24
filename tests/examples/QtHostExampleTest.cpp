// The Qt example's self-test run (examples/qt-host): it places, drags, undoes, nudges and saves;
// the saved picture must be the opened one with its two captions, as the reference painter draws
// them, and no handle of the selected one. The program runs at the scale of this test (ctest runs
// it at 1 and at 2: the control then shows each pixel of the picture as four, the mouse still
// comes in the picture's pixels, and the text is drawn as the toolkit draws it at that scale). The
// program is the one built here, or the one that SCRIBOLANT_QT_HOST names (the install test's,
// built against the installed package).
#include "DetailedPicture.h"
#include "ImageCompare.h"
#include "ReferencePainter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Program() {
  const QString named = qEnvironmentVariable("SCRIBOLANT_QT_HOST");
  return named.isEmpty() ? QStringLiteral(SCRIBOLANT_QT_HOST_PATH) : named;
}

TEST(QtHostExample, SavesThePictureWithItsCaptionsAndNoHandles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QImage picture = DetailedPicture(320, 240);
  const QString in = dir.filePath("in.png"), out = dir.filePath("out.png");
  ASSERT_TRUE(picture.save(in));

  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  run.setProcessEnvironment(env);
  run.start(Program(), {"--selftest", in, out});
  ASSERT_TRUE(run.waitForFinished(60000)) << Program().toStdString();
  ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  EXPECT_EQ(run.readAllStandardOutput().toStdString(),
            "2 captions: \"Hello\" at (50,60) \"Qt host\" at (60,100); redo after the undo on, "
            "now off; saved\n");

  TFont font;
  font.SetHeight(-24);
  font.SetColor(clYellow);
  const std::vector<TRefCaption> captions = {
      {Point(50, 60), Point(50, 60), "Hello", font, false},
      {Point(60, 100), Point(60, 100), "Qt host", font, false},
  };
  const QImage want = RenderPicture(picture.convertToFormat(QImage::Format_RGB32), captions,
                                    {true, clBlack, clGray});
  EXPECT_TRUE(SameImage(QImage(out).convertToFormat(QImage::Format_RGB32), want));
}

} // namespace
