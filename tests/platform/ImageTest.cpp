// The image control: its canvas, and its mouse events from real toolkit input.
#include "ErrorLog.h"
#include "ImageCompare.h"
#include "MouseRecorder.h"
#include <Scribolant/Bitmap.h>
#include <Scribolant/Exceptions.h>
#include <Scribolant/Image.h>
#include <Scribolant/Panel.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Scribolant;

namespace {
using Call = TMouseCall;

// Shows a TImage as a window of its own, drives it with simulated Qt mouse input and drawing
// calls, and checks what handlers receive and what the window displays. Mouse tests compare the
// calls gathered in rec; drawing tests go through the image's canvas and compare pixels. A second,
// parameterised fixture further down places the image on a panel and destroys it from inside a
// handler.
class ImageTest : public testing::Test {
protected:
  void SetUp() override {
    image = std::make_unique<TImage>(nullptr);
    image->SetBounds(0, 0, 300, 225);
    rec.InstallOn(*image);
    image->Handle()->show();
    // A fatal failure here keeps the test body from running, so no test sends input to a window
    // that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(image->Handle()));
  }
  QWidget* W() { return image->Handle(); }
  // Declared before image, so image is destroyed first and the recorder outlives the control it is
  // installed on.
  TMouseRecorder rec;
  std::unique_ptr<TImage> image;
};

TEST_F(ImageTest, PressMoveReleaseInClientPixels) {
  QTest::mouseMove(W(), QPoint(5, 6)); // no button held: still reported
  QTest::mousePress(W(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
  QTest::mouseMove(W(), QPoint(30, 40));
  // Positions outside the 300 x 225 control must arrive as they are, negative or too large, not
  // clamped to its edges.
  QTest::mouseMove(W(), QPoint(-5, 400)); // outside, button held
  QTest::mouseRelease(W(), Qt::LeftButton, {}, QPoint(-7, 500));
  TObject* s = image.get();
  // The shift state includes the button just pressed on "down" but no longer the one released on
  // "up". ssShift appears once because only the press carried the modifier.
  const std::vector<Call> want{
      {"move", s, std::nullopt, {}, 5, 6},
      {"down", s, mbLeft, {ssShift, ssLeft}, 10, 20},
      {"move", s, std::nullopt, {ssLeft}, 30, 40},
      {"move", s, std::nullopt, {ssLeft}, -5, 400},
      {"up", s, mbLeft, {}, -7, 500},
  };
  EXPECT_EQ(rec.calls, want);
}

TEST_F(ImageTest, RightAndMiddleButtonsAndDoubleClick) {
  // Through the window, as the window system delivers them: a double click is press, release,
  // double-click, release.
  QWindow* window = W()->windowHandle();
  QTest::mouseClick(window, Qt::RightButton, {}, QPoint(3, 4));
  QTest::mouseClick(window, Qt::MiddleButton, {}, QPoint(5, 6));
  // Waiting past the double-click interval keeps the single clicks from counting towards the
  // double click that follows.
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
  QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(7, 8));
  std::vector<std::string> seen;
  // Each call is shortened to kind, button and a "2" for ssDouble, so the second press of a double
  // click reads "downL2" while its release is a plain "upL". Moves are skipped because they carry
  // no button and would read as "M".
  for (const auto& c : rec.calls)
    if (c.kind != "move")
      seen.push_back(c.kind +
                     (c.button == mbLeft    ? "L"
                      : c.button == mbRight ? "R"
                                            : "M") +
                     (c.shift.Contains(ssDouble) ? "2" : ""));
  EXPECT_EQ(seen, (std::vector<std::string>{"downR", "upR", "downM", "upM", "downL", "upL",
                                            "downL2", "upL"}));
}

TEST_F(ImageTest, AnErrorInAHandlerGoesToTheErrorReport) {
  // This takes the place of the recorder's mouse-down handler, so the press leaves no "down" in
  // rec. The "up" found last shows that input is still delivered after the exception.
  image->SetOnMouseDown(TMouseEvent(
      [](TObject*, TMouseButton, TShiftState, int, int) { throw Exception("handler failed"); }));
  QTest::mousePress(W(), Qt::LeftButton, {}, QPoint(1, 1));
  QTest::mouseRelease(W(), Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(ReportedErrors(), (std::vector<std::string>{"handler failed"}));
  ASSERT_FALSE(rec.calls.empty());
  EXPECT_EQ(rec.calls.back().kind, "up");
}

TEST_F(ImageTest, WithoutAPictureTheCanvasIsABlankBitmapOfTheControlsSize) {
  // Must be checked before Canvas() is called, because that call is what creates the bitmap.
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
  TCanvas* canvas = image->Canvas();
  TBitmap* bitmap = image->Picture()->Bitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Canvas(), canvas);
  EXPECT_EQ(bitmap->Width(), 300);
  EXPECT_EQ(bitmap->Height(), 225);
  QImage white(300, 225, QImage::Format_RGB32);
  white.fill(Qt::white);
  EXPECT_TRUE(SameImage(bitmap->Pixels(), white));
  EXPECT_EQ(image->Canvas(), canvas) << "the same canvas on every call";
}

TEST_F(ImageTest, DrawingOnThePictureRepaintsTheControl) {
  // The blank bitmap has the control's size, so stretching is one to one and picture coordinates
  // can be read directly as window coordinates.
  image->SetStretch(true);
  TCanvas* canvas = image->Canvas();
  canvas->Brush()->SetColor(clRed);
  canvas->Rectangle(10, 10, 20, 20);
  QTest::qWait(20);
  const QImage shown = W()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(15, 15), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(25, 25), qRgb(255, 255, 255));
}

// What the window shows, as its last repaints left it (not painted afresh, as grab() would).
QImage Shown(QWidget* w) {
  // Pending repaints must be carried out before the screen is read, or the grab would show the
  // state before the last drawing.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Neighbouring pixels differ, so a part left stale or shifted by one pixel shows up in a
// comparison. For example (10, 4) gives red 70 + 12 = 82, green 20 + 2 = 22 and blue 10 ^ 4 = 14,
// while (11, 4) gives 89, 22 and 15.
QImage Detailed(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb((x * 7 + y * 3) & 255, (y * 5 + x / 4) & 255, (x ^ y) & 255));
  return image;
}

// Drawings repaint only the part of the control they change; after each, the whole control shows
// exactly the picture, at its own size and stretched (then as the toolkit scales it).
TEST_F(ImageTest, PartialRepaintsShowExactlyThePicture) {
  for (const bool stretch : {false, true}) {
    SCOPED_TRACE(stretch ? "stretched" : "own size");
    image->SetStretch(stretch);
    auto bitmap = std::make_unique<TBitmap>();
    // Still used after ownership has moved to the picture, so the graphic must not be replaced
    // again within the round.
    TBitmap* b = bitmap.get();
    if (stretch) {
      b->SetSize(170, 130); // scaled by 300/170 and 225/130: no whole factor
      b->Pixels() = Detailed(170, 130);
    } else {
      b->SetSize(300, 225);
      b->Pixels() = Detailed(300, 225);
    }
    image->Picture()->SetGraphic(std::move(bitmap));
    // Computed anew from the bitmap's current pixels at each call, so it follows every drawing
    // step.
    auto expected = [&] {
      if (!stretch) return b->Pixels().copy();
      QImage scaled(300, 225, QImage::Format_RGB32);
      QPainter p(&scaled);
      p.drawImage(scaled.rect(), b->Pixels());
      return scaled;
    };
    ASSERT_EQ(Shown(W()), expected());

    TBitmap other;
    other.SetSize(60, 40);
    // Flipped, so that a copied part differs from the pattern already in the picture.
    other.Pixels() = Detailed(60, 40).mirrored();
    TCanvas* c = image->Canvas();
    // With xor, drawing the same outline twice restores the pixels below it: the third step
    // removes the first step's outline and leaves only the moved one.
    c->Pen()->SetMode(pmXor);
    c->Pen()->SetColor(clRed);
    c->Brush()->SetStyle(bsClear);
    // The steps build on each other and must run in this order; the font set for "Partly" also
    // serves "Shown". The second copy enlarges 30 x 20 pixels five times and, in the stretched
    // round, runs past the 170 x 130 bitmap.
    const std::function<void()> steps[] = {
        [&] { c->Rectangle(10, 12, 80, 40); },
        [&] { c->Rectangle(12, 14, 82, 42); }, // an outline moved, as a drag step does
        [&] { c->Rectangle(10, 12, 80, 40); },
        [&] { c->CopyRect(Rect(100, 50, 160, 90), other.Canvas(), Rect(0, 0, 60, 40)); },
        [&] { c->CopyRect(Rect(150, 100, 300, 200), other.Canvas(), Rect(0, 0, 30, 20)); },
        [&] {
          c->Font()->SetHeight(-24);
          c->Font()->SetColor(clYellow);
          c->TextOut(30, 60, "Partly");
        },
        [&] { c->TextOut(140, 110, "Shown"); },  // partly beyond the stretched picture's edge
        [&] { c->Rectangle(-5, -5, 400, 300); }, // everything
    };
    int step = 0;
    for (const auto& draw : steps) {
      draw();
      // Comparing after every step keeps the repaints apart; several steps in a row could merge
      // into one larger repaint and hide a part that was missed.
      ASSERT_EQ(Shown(W()), expected()) << "after step " << step;
      ++step;
    }
  }
}

TEST_F(ImageTest, APictureThatIsNotABitmapCannotBeDrawnOn) {
  const QString path = QDir::tempPath() + "/scribolant_image_test.jpg";
  QImage jpeg(40, 30, QImage::Format_RGB32);
  jpeg.fill(Qt::blue);
  ASSERT_TRUE(jpeg.save(path, "JPEG"));
  auto shownOnly = std::make_unique<TJPEGImage>();
  shownOnly->LoadFromFile(path.toStdString());
  // The picture is already loaded, so the file can go before any check that might end the test
  // early.
  QFile::remove(path);
  image->Picture()->SetGraphic(std::move(shownOnly));
  ASSERT_NE(image->Picture()->Graphic(), nullptr);
  EXPECT_EQ(image->Picture()->Bitmap(), nullptr);
  EXPECT_EQ(image->Picture()->Graphic()->Width(), 40);
  // Canvas() creates a bitmap only when there is no picture at all; here it must refuse rather
  // than replace the JPEG.
  EXPECT_THROW(image->Canvas(), EInvalidOperation);
}

TEST_F(ImageTest, ABitmapFileLoadsAsABitmap) {
  const QString path = QDir::tempPath() + "/scribolant_image_test.bmp";
  QImage bmp(12, 8, QImage::Format_RGB888);
  bmp.fill(QColor(1, 2, 3));
  ASSERT_TRUE(bmp.save(path, "BMP"));
  image->Picture()->LoadFromFile(path.toStdString());
  QFile::remove(path);
  ASSERT_NE(image->Picture()->Bitmap(), nullptr);
  // The last column of the last row of the 12 x 8 picture.
  EXPECT_EQ(image->Canvas()->Pixels(11, 7), RGBColor(1, 2, 3));
  EXPECT_EQ(
      reinterpret_cast<std::uintptr_t>(image->Picture()->Bitmap()->Pixels().constBits()) % 4096, 0u)
      << "a page of its own, as every bitmap";
  EXPECT_THROW(image->Picture()->LoadFromFile("/nonexistent/picture.bmp"), EInvalidGraphic);
}
// A host may destroy the image inside one of its own mouse handlers (an editor closed by a click
// on its picture): neither the image nor its widget touch anything of it afterwards, and the
// window it sat on goes on taking the mouse.
struct TEndingEvent {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  Qt::MouseButton button;
  bool twice;  // the second press of a double click
  int handler; // 0 down, 1 move, 2 up
};
class ImageLifetime : public testing::TestWithParam<TEndingEvent> {};

TEST_P(ImageLifetime, DestroyedInsideItsOwnHandler) {
  const TEndingEvent& k = GetParam();
  TPanel panel(nullptr);
  panel.SetBounds(0, 0, 240, 180);
  panel.Handle()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.Handle()));
  auto image = std::make_unique<TImage>(nullptr);
  image->SetParent(&panel);
  image->SetBounds(20, 20, 120, 90);
  int calls = 0;
  // The count goes up before the reset, since the reset destroys the image whose handler is still
  // running. For a double click the first press returns early, and only the press with ssDouble
  // ends the image.
  auto end = [&](TShiftState shift) {
    if (k.twice && !shift.Contains(ssDouble)) return;
    ++calls;
    image.reset();
  };
  if (k.handler == 0)
    image->SetOnMouseDown(
        TMouseEvent([&](TObject*, TMouseButton, TShiftState s, int, int) { end(s); }));
  if (k.handler == 1)
    image->SetOnMouseMove(TMouseMoveEvent([&](TObject*, TShiftState s, int, int) { end(s); }));
  if (k.handler == 2)
    image->SetOnMouseUp(
        TMouseEvent([&](TObject*, TMouseButton, TShiftState s, int, int) { end(s); }));

  // Input goes to the panel's window in panel coordinates, leaving Qt to find the child: (40, 40)
  // is (20, 20) within the image. Later events of the sequence arrive when the image may already
  // be gone.
  QWindow* window = panel.Handle()->windowHandle();
  if (k.twice) {
    QTest::mouseDClick(window, k.button, {}, QPoint(40, 40));
  } else {
    QTest::mousePress(window, k.button, {}, QPoint(40, 40));
    QTest::mouseMove(window, QPoint(50, 45));
    QTest::mouseRelease(window, k.button, {}, QPoint(50, 45));
  }
  EXPECT_EQ(image, nullptr);
  // Exactly one call: the handler ran, and no later event reached it.
  EXPECT_EQ(calls, 1);
  // Where the image was, the panel takes the mouse now.
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
  // These land where the image used to be, so a leftover reference to its widget as mouse target
  // would be used here.
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(40, 40));
  QTest::mouseClick(window, Qt::RightButton, {}, QPoint(40, 40));
  QTest::mouseMove(window, QPoint(60, 60));
  QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Events, ImageLifetime,
                         testing::Values(TEndingEvent{"LeftPress", Qt::LeftButton, false, 0},
                                         TEndingEvent{"RightPress", Qt::RightButton, false, 0},
                                         TEndingEvent{"Move", Qt::LeftButton, false, 1},
                                         TEndingEvent{"LeftRelease", Qt::LeftButton, false, 2},
                                         TEndingEvent{"RightRelease", Qt::RightButton, false, 2},
                                         TEndingEvent{"DoubleClick", Qt::LeftButton, true, 0}),
                         [](const testing::TestParamInfo<TEndingEvent>& info) {
                           // Gives names such as
                           // Events/ImageLifetime.DestroyedInsideItsOwnHandler/LeftPress instead
                           // of a bare index.
                           return std::string(info.param.name);
                         });
} // namespace
