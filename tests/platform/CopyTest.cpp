// Copying between canvases: pixel for pixel at one size, clipped at the edges; bitmaps resized.
#include "ImageCompare.h"
#include <Scribolant/Bitmap.h>

#include <QImage>
#include <gtest/gtest.h>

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
}

TEST(CopyTest, ChangesAreReported) {
  TBitmap b;
  int changes = 0;
  b.OnChange = [&] { ++changes; };
  b.SetSize(10, 10);
  const int afterResize = changes;
  EXPECT_GE(afterResize, 1);
  b.Canvas()->Rectangle(0, 0, 5, 5);
  b.Canvas()->TextOut(0, 0, "a");
  EXPECT_EQ(changes, afterResize + 2);
}
} // namespace
