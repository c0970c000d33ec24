// Two threads drawing at once, each with its own bitmaps, canvases and fonts: each gets the pixels
// it gets alone, while the process-wide caches of laid-out lines and line masks, kept small here
// so that each thread's lines push out the other's, are shared between them. Built once more under
// ThreadSanitizer (tests/tsan), which reports any access to shared state without order.
#include "LaidOutText.h"
#include "LineMask.h"
#include <Scribolant/Bitmap.h>

#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace Scribolant::Internal;

namespace {
// What one thread draws: pictures made and dropped in turn (their canvases outlive them), texts in
// a font of the thread's own and in copies of it and of the default font, a shadow and its text in
// one pass, rectangles and copies; the last picture is the answer.
QImage Work(int seed) {
  TFont font;
  font.SetName(seed % 2 ? "Arial" : "DejaVu Sans");
  font.SetHeight(-14 - seed);
  font.SetColor(RGBColor(200, 40 * seed, 90));
  const TFont plain; // the default font, whose toolkit side all default fonts share
  QImage last;
  TBitmap kept;
  kept.SetSize(160, 120);
  for (int round = 0; round < 40; ++round) {
    TBitmap bitmap;
    bitmap.SetSize(160, 120);
    TCanvas* c = bitmap.Canvas();
    c->CopyRect(Rect(0, 0, 160, 120), kept.Canvas(), Rect(0, 0, 160, 120));
    const TFont copy = font;
    c->SetFont(round % 3 ? &copy : &plain);
    c->Brush()->SetStyle(bsClear);
    for (int line = 0; line < 6; ++line) {
      const std::string text =
          "Thread " + std::to_string(seed) + " round " + std::to_string(round * 7 + line);
      c->TextOutTwice(6, 4 + line * 19, clBlack, 5, 3 + line * 19, text);
      c->TextOut(90, 3 + line * 19, std::to_string(c->TextWidth(text)));
    }
    c->Pen()->SetMode(pmXor);
    c->Pen()->SetColor(clRed);
    c->Rectangle(round, round, 100 + round, 60 + round);
    kept.Canvas()->CopyRect(Rect(0, 0, 160, 120), c, Rect(0, 0, 160, 120));
    last = bitmap.Pixels().copy();
  }
  return last;
}

class ThreadTest : public testing::Test {
protected:
  void SetUp() override {
    FTextBound = TextCacheBound();
    FMaskBound = LineMaskBound();
    SetTextCacheBound(std::size_t(48) << 10);
    SetLineMaskBound(std::size_t(8) << 10);
  }
  void TearDown() override {
    SetTextCacheBound(FTextBound);
    SetLineMaskBound(FMaskBound);
  }

private:
  std::size_t FTextBound = 0, FMaskBound = 0;
};

TEST_F(ThreadTest, TwoThreadsDrawingTextEachGetWhatTheyGetAlone) {
  const QImage alone1 = Work(1), alone2 = Work(2);
  for (int run = 0; run < 3; ++run) {
    QImage got1, got2;
    std::thread first([&] { got1 = Work(1); });
    std::thread second([&] { got2 = Work(2); });
    first.join();
    second.join();
    EXPECT_EQ(got1, alone1) << "run " << run;
    EXPECT_EQ(got2, alone2) << "run " << run;
  }
  EXPECT_LE(TextCacheBytes(), TextCacheBound());
  EXPECT_LE(LineMaskBytes(), LineMaskBound());
}
} // namespace
