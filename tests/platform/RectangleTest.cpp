// Raster-op rectangles: the exact pixels covered, each combined once, and restored by a second
// call.
#include "ImageCompare.h"
#include "QtBridge.h"
#include <Scribolant/Bitmap.h>

#include <QImage>
#include <climits>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Scribolant::Internal;

namespace {
// The same seed gives the same pixels, since mt19937's sequence is fixed by the standard, so a
// failing case can be repeated. Random colours also make a misplaced or doubly combined pixel show
// up, where a flat background could hide it.
QImage Noise(int w, int h, unsigned seed) {
  QImage image(w, h, QImage::Format_RGB32);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFF));
  return image;
}

// The bitmap gets a copy of its own, so the caller's image stays as the reference for what was
// there before drawing.
void Fill(TBitmap& b, const QImage& image) {
  b.SetSize(image.width(), image.height());
  b.Pixels() = image.copy();
}

// Corners may come in either order. Once sorted, left and top are covered and right and bottom are
// not. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct Case {
  const char* name;
  int l, t, r, b;
  int penWidth;
  TBrushStyle brush;
  TPenMode mode;
};

// The expected picture, computed pixel by pixel: is (x, y) on the border, inside, or outside?
QImage Expected(const QImage& before, const Case& c, TColor pen, TColor brush) {
  QImage out = before.copy();
  // In a wider type: corners and pen widths may be anywhere in the range of int.
  const long long l = std::min(c.l, c.r), r = std::max(c.l, c.r);
  const long long t = std::min(c.t, c.b), b = std::max(c.t, c.b);
  const long long w = c.penWidth;
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      // With l = 5 and r = 25 the columns 5 to 24 are covered, 20 in all. Equal edges, such as 10
      // and 10, cover nothing, not even a border line.
      if (x < l || x >= r || y < t || y >= b) continue;
      // The bands may overlap: from 5 to 9 with a pen of 3, the left one takes columns 5 to 7 and
      // the right one 6 to 8. A pixel in both is still combined once, since this is a single yes
      // or no. With l = 5 and w = INT_MAX the sum is 2147483652, which an int could not hold.
      const bool border = x < l + w || x >= r - w || y < t + w || y >= b - w;
      if (!border && c.brush == bsClear) continue;
      // Only the 24 colour bits are combined. The alpha byte is dropped here and set to full again
      // when the pixel is written.
      const QRgb src = ToQRgb(border ? pen : brush) & 0xFFFFFF;
      const QRgb dst = out.pixel(x, y) & 0xFFFFFF;
      QRgb v = 0;
      switch (c.mode) {
      case pmCopy:
        v = src;
        break;
      case pmXor:
        v = src ^ dst;
        break;
      case pmNotXor:
        // The complement also sets the top byte, hence the mask. Red FF0000 over 123456 gives
        // 12CBA9, and red over 12CBA9 gives 123456 back.
        v = ~(src ^ dst) & 0xFFFFFF;
        break;
      }
      out.setPixel(x, y, 0xFF000000u | v);
    }
  return out;
}

class RectangleTest : public testing::TestWithParam<Case> {};

TEST_P(RectangleTest, CoversExactlyAndRestoresOnSecondDrawing) {
  const Case c = GetParam();
  const QImage before = Noise(40, 30, 7);
  TBitmap bitmap;
  Fill(bitmap, before);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Pen()->SetColor(clRed);
  canvas->Pen()->SetWidth(c.penWidth);
  canvas->Pen()->SetMode(c.mode);
  canvas->Brush()->SetColor(RGBColor(0x12, 0x34, 0x56));
  canvas->Brush()->SetStyle(c.brush);

  canvas->Rectangle(c.l, c.t, c.r, c.b);
  EXPECT_TRUE(SameImage(bitmap.Pixels(), Expected(before, c, clRed, RGBColor(0x12, 0x34, 0x56))));

  // Copying overwrites what was there, so only the two xor modes can be undone by drawing again.
  if (c.mode != pmCopy) {
    canvas->Rectangle(c.l, c.t, c.r, c.b);
    EXPECT_EQ(bitmap.Pixels(), before) << "a second drawing must restore every pixel";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleTest,
    testing::Values(
        Case{"xor_outline_w1", 5, 4, 25, 20, 1, bsClear, pmXor},
        Case{"xor_outline_w3", 5, 4, 25, 20, 3, bsClear, pmXor},
        Case{"xor_filled_w1", 5, 4, 25, 20, 1, bsSolid, pmXor},
        Case{"notxor_filled_w1", 2, 2, 10, 10, 1, bsSolid, pmNotXor},
        Case{"notxor_filled_w3", 2, 2, 12, 10, 3, bsSolid, pmNotXor},
        Case{"notxor_outline_w3", 2, 2, 12, 10, 3, bsClear, pmNotXor},
        Case{"reversed_corners", 25, 20, 5, 4, 1, bsSolid, pmXor},
        Case{"reversed_x_only", 25, 4, 5, 20, 3, bsClear, pmXor},
        Case{"thick_pen_covers_all", 5, 5, 9, 30, 3, bsClear, pmXor},
        Case{"one_pixel", 7, 7, 8, 8, 1, bsClear, pmXor},
        Case{"empty_width", 10, 4, 10, 20, 1, bsSolid, pmXor},
        Case{"empty_height", 4, 9, 20, 9, 3, bsSolid, pmNotXor},
        Case{"clipped_outside", -6, -3, 8, 50, 1, bsSolid, pmXor},
        Case{"fully_outside", 50, 50, 60, 60, 1, bsSolid, pmXor},
        Case{"copy_filled", 3, 3, 20, 15, 2, bsSolid, pmCopy},
        // Corners and pen widths at the edges of int.
        Case{"whole_range_outline", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, bsClear, pmXor},
        Case{"whole_range_filled", INT_MAX, INT_MAX, INT_MIN, INT_MIN, 1, bsSolid, pmNotXor},
        Case{"whole_range_widest_pen", INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, bsClear, pmXor},
        Case{"widest_pen", 5, 4, 25, 20, INT_MAX, bsClear, pmXor},
        Case{"pen_wider_than_half_the_range", -5, -5, INT_MAX, 15, 1073741824, bsSolid, pmXor},
        Case{"left_at_the_edge", INT_MIN, 3, 10, 20, 2, bsClear, pmXor},
        Case{"right_at_the_edge", 30, 3, INT_MAX, 20, 3, bsSolid, pmNotXor},
        Case{"bottom_at_the_edge", 4, -2, 20, INT_MAX, 2, bsSolid, pmCopy},
        Case{"beyond_the_picture_at_the_edges", INT_MAX - 5, INT_MIN, INT_MAX, INT_MIN + 9, 1,
             bsSolid, pmXor}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectangleTest, XorAndNotXorCommute) {
  // Outlines (xor) and handles (not-xor) are erased in another order than they were drawn.
  const QImage before = Noise(30, 30, 3);
  TBitmap bitmap;
  Fill(bitmap, before);
  TCanvas* c = bitmap.Canvas();
  // Both lambdas draw on one canvas and set every mode, colour and brush style they depend on.
  // Otherwise the second outline would be drawn with the handle's not-xor mode and grey pen, and
  // would not cancel the first.
  auto outline = [&] {
    c->Pen()->SetMode(pmXor);
    c->Pen()->SetColor(clRed);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(2, 2, 20, 14);
  };
  auto handle = [&] {
    c->Pen()->SetMode(pmNotXor);
    c->Pen()->SetColor(clGray);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clGray);
    // The two overlap in columns 16 to 19 and rows 10 to 13, where the outline's corner at (19,
    // 13) lies under the handle. Only shared pixels like that one put the order to the test.
    c->Rectangle(16, 10, 24, 18);
  };
  // Not-xor is xor with the colour's complement, so all four draws are xors and their order does
  // not matter. Each shape occurs twice and cancels itself, though the other was drawn in between.
  outline();
  handle();
  outline();
  handle();
  EXPECT_TRUE(SameImage(bitmap.Pixels(), before));
}

TEST(RectangleTest, CanvasWithoutSurfaceDrawsNothing) {
  // Never bound: it holds nothing of a surface's, and every operation still answers.
  TCanvas canvas;
  TBitmap other;
  other.SetSize(10, 10);
  // Taken before any call, so the last check shows that copying from the unbound canvas left the
  // other bitmap as it was.
  const QImage untouched = other.Pixels().copy();
  canvas.SetClipRect(Rect(0, 0, 5, 5));
  canvas.Rectangle(0, 0, 10, 10);
  canvas.TextOut(0, 0, "x");
  canvas.TextOutTwice(1, 1, clBlack, 0, 0, "x");
  canvas.NoClip();
  canvas.StartDrawnList();
  // Copies are tried both ways, with the unbound canvas first as the target and then as the
  // source.
  canvas.CopyRect(Rect(0, 0, 10, 10), other.Canvas(), Rect(0, 0, 10, 10));
  other.Canvas()->CopyRect(Rect(0, 0, 10, 10), &canvas, Rect(0, 0, 10, 10));
  canvas.Flush();
  std::vector<TRect> drawn;
  EXPECT_FALSE(canvas.DrawnSince(drawn));
  EXPECT_FALSE(canvas.HasSurface());
  // -1 lies outside 0 to 0xFFFFFF, so it cannot be mistaken for a pixel's RGB colour.
  EXPECT_EQ(canvas.Pixels(0, 0), -1);
  EXPECT_EQ(canvas.TextBounds(0, 0, "x"), Rect(0, 0, 0, 0));
  EXPECT_TRUE(SameImage(other.Pixels(), untouched));
}
} // namespace
