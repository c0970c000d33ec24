// Copying between canvases: pixel for pixel at one size, clipped at the edges; bitmaps resized.
#include "ImageCompare.h"
#include <Scribolant/Bitmap.h>

#include <QImage>
#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {
void Paint(TBitmap& b, int w, int h, int salt) {
  b.SetSize(w, h);
  QImage& img = b.Pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgb(x + salt, y * 3, (x * y + salt) & 0xFF));
}

TEST(CopyTest, SameSizeCopiesPixelForPixelAndClips) {
  TBitmap src, dst;
  Paint(src, 50, 40, 1);
  Paint(dst, 30, 20, 99);
  const QImage before = dst.Pixels().copy();
  dst.Canvas()->CopyRect(Rect(-5, 10, 45, 50), src.Canvas(), Rect(0, 0, 50, 40));
  const QImage& out = dst.Pixels();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const QRgb want = y >= 10 ? src.Pixels().pixel(x + 5, y - 10) : before.pixel(x, y);
      ASSERT_EQ(out.pixel(x, y), want) << x << "," << y;
    }
}

// Rectangles at the edges of int: a copy that lies off the picture changes nothing, one that
// covers it fills it from the source, and none of it overflows.
TEST(CopyTest, RectanglesAtTheEdgesOfIntAreSafe) {
  TBitmap src, dst;
  Paint(src, 10, 10, 7);
  Paint(dst, 30, 20, 99);
  const QImage before = dst.Pixels().copy();
  const TRect offPicture[] = {
      Rect(INT_MAX - 5, 0, INT_MAX, 10),   Rect(INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10),
      Rect(0, INT_MAX, 10, INT_MAX - 1),   Rect(INT_MIN, 30, INT_MAX, 40),
      Rect(40, INT_MIN, INT_MAX, INT_MAX),
  };
  for (const TRect& r : offPicture) {
    dst.Canvas()->CopyRect(r, src.Canvas(), Rect(0, 0, 10, 10));
    EXPECT_TRUE(SameImage(dst.Pixels(), before)) << r.Left << "," << r.Top;
    TBitmap scratch; // the same rectangles as a source: whatever it takes, nothing overflows
    scratch.SetSize(10, 10);
    scratch.Canvas()->CopyRect(Rect(0, 0, 10, 10), src.Canvas(), r);
  }
  // The whole range as destination, the whole source stretched over it: every pixel of the
  // picture comes from the source.
  dst.Canvas()->CopyRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), src.Canvas(),
                         Rect(0, 0, 10, 10));
  const QImage& out = dst.Pixels();
  const QImage& from = src.Pixels();
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      bool found = false;
      for (int sy = 0; sy < 10 && !found; ++sy)
        for (int sx = 0; sx < 10 && !found; ++sx)
          found = out.pixel(x, y) == from.pixel(sx, sy);
      ASSERT_TRUE(found) << x << "," << y;
    }
}

TEST(CopyTest, DrawPutsTheBitmapAtItsOwnSize) {
  TBitmap src, dst;
  Paint(src, 8, 6, 5);
  Paint(dst, 20, 20, 50);
  QImage want = dst.Pixels().copy();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      want.setPixel(x + 3, y + 4, src.Pixels().pixel(x, y));
  dst.Canvas()->Draw(3, 4, &src);
  EXPECT_TRUE(SameImage(dst.Pixels(), want));

  TBitmap empty;
  dst.Canvas()->Draw(0, 0, &empty); // nothing to draw
  EXPECT_TRUE(SameImage(dst.Pixels(), want));
}

TEST(CopyTest, StretchingResamples) {
  TBitmap src, dst;
  Paint(src, 10, 10, 0);
  dst.SetSize(20, 20);
  dst.Canvas()->CopyRect(Rect(0, 0, 20, 20), src.Canvas(), Rect(0, 0, 10, 10));
  EXPECT_EQ(dst.Pixels().pixel(0, 0), src.Pixels().pixel(0, 0));
  EXPECT_EQ(dst.Pixels().pixel(19, 19), src.Pixels().pixel(9, 9));
}

TEST(CopyTest, ResizingKeepsPixelsAndWhitensNewOnes) {
  TBitmap b;
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_FALSE(b.Canvas()->HasSurface());
  Paint(b, 4, 3, 7);
  const QRgb kept = b.Pixels().pixel(3, 2);
  b.SetWidth(6);
  b.SetHeight(5);
  EXPECT_EQ(b.Pixels().pixel(3, 2), kept);
  EXPECT_EQ(b.Pixels().pixel(5, 4), qRgb(255, 255, 255));
  EXPECT_EQ(b.Canvas()->Pixels(5, 4), clWhite);

  TBitmap grown; // one side at a time from 0 x 0, as a snapshot is sized
  grown.SetWidth(30);
  EXPECT_EQ(grown.Width(), 30);
  EXPECT_TRUE(grown.Empty());
  grown.SetHeight(20);
  EXPECT_EQ(grown.Width(), 30);
  EXPECT_EQ(grown.Height(), 20);
  EXPECT_TRUE(grown.Canvas()->HasSurface());

  // Every bitmap's pixels start on a page of their own, so that a copy between two bitmaps of one
  // width never runs with the destination a few bytes past the source modulo a page.
  for (TBitmap* bitmap : {&b, &grown})
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bitmap->Pixels().constBits()) % 4096, 0u);
}

// Each drawing reports one rectangle within the surface that holds every pixel it changed: the
// rectangle itself where the drawing knows it exactly. A drawing wholly outside reports nothing.
TEST(CopyTest, EachDrawingReportsTheRectangleItChanged) {
  TBitmap b, other;
  Paint(b, 40, 30, 5);
  Paint(other, 40, 30, 90);
  std::vector<TRect> reported;
  b.OnChange = [&](const TRect& r) { reported.push_back(r); };
  TCanvas& c = *b.Canvas();
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::optional<TRect> exact;
  };
  const Case cases[] = {
      {"rectangle", [&] { c.Rectangle(9, 7, 2, 3); }, Rect(2, 3, 9, 7)},
      {"rectangle over the top-left corner", [&] { c.Rectangle(-5, -4, 3, 2); }, Rect(0, 0, 3, 2)},
      {"copy", [&] { c.CopyRect(Rect(5, 5, 15, 12), other.Canvas(), Rect(0, 0, 10, 7)); },
       Rect(5, 5, 15, 12)},
      {"copy over the bottom-right corner",
       [&] { c.CopyRect(Rect(35, 25, 45, 35), other.Canvas(), Rect(0, 0, 10, 10)); },
       Rect(35, 25, 40, 30)},
      {"stretching copy",
       [&] { c.CopyRect(Rect(0, 0, 20, 20), other.Canvas(), Rect(0, 0, 10, 10)); },
       Rect(0, 0, 20, 20)},
      {"text", [&] { c.TextOut(3, 2, "Wy"); }, std::nullopt},
      {"italic text over the left edge",
       [&] {
         c.Font()->SetStyle({fsItalic});
         c.Font()->SetHeight(-20);
         c.TextOut(-4, 8, "fj");
       },
       std::nullopt},
      {"text on a solid brush",
       [&] {
         c.Brush()->SetColor(clBlue);
         c.TextOut(20, 20, "Qg");
       },
       std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QImage before = b.Pixels().copy();
    reported.clear();
    k.draw();
    const QImage& after = b.Pixels();
    ASSERT_EQ(reported.size(), 1u);
    const TRect r = reported[0];
    if (k.exact) {
      EXPECT_EQ(r, *k.exact);
    }
    EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= 40 && r.Bottom <= 30 && r.Left < r.Right &&
                r.Top < r.Bottom);
    int changed = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        if (before.pixel(x, y) != after.pixel(x, y)) {
          ++changed;
          EXPECT_TRUE(PtInRect(r, Point(x, y))) << x << "," << y << " changed outside";
        }
    EXPECT_GT(changed, 0);
  }

  reported.clear();
  c.Rectangle(50, 40, 60, 50);
  c.TextOut(-200, 5, "far left");
  c.CopyRect(Rect(-20, 0, -10, 10), other.Canvas(), Rect(0, 0, 10, 10));
  EXPECT_TRUE(reported.empty());
  b.SetSize(50, 30);
  EXPECT_EQ(reported, (std::vector<TRect>{Rect(0, 0, 50, 30)})) << "a new size: the whole";
}
} // namespace
