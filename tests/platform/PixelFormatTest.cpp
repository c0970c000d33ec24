// Pixels that a host writes in another format than the canvas draws on: every canvas operation
// gives the pixels it gives on the same picture in 32-bit RGB, never touching a pixel outside what
// it draws (the sanitized build checks that nothing is read or written past the pixels).
#include "DetailedPicture.h"
#include "ImageCompare.h"
#include <Scribolant/Bitmap.h>

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
constexpr int W = 64, H = 48;

struct TFormat {
  const char* Name;
  QImage::Format Format;
};
const TFormat Formats[] = {
    {"8-bit indexed", QImage::Format_Indexed8}, {"1-bit", QImage::Format_Mono},
    {"grayscale", QImage::Format_Grayscale8},   {"RGB16", QImage::Format_RGB16},
    {"RGB888", QImage::Format_RGB888},          {"BGR888", QImage::Format_BGR888},
};

// The detailed picture in that format; for the reference, the same converted to 32-bit RGB.
QImage InFormat(QImage::Format format, int salt = 0) {
  QImage picture = DetailedPicture(W + salt, H + salt).copy(salt, salt, W, H);
  return picture.convertToFormat(format);
}

struct TOperation {
  const char* Name;
  // Draws on `target`, with `other` (32-bit RGB, or the format too) at hand.
  std::function<void(TBitmap& target, TBitmap& other)> Draw;
};

void RectangleIn(TBitmap& b, TPenMode mode) {
  TCanvas* c = b.Canvas();
  c->Pen()->SetMode(mode);
  c->Pen()->SetWidth(2);
  c->Pen()->SetColor(clRed);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(RGBColor(0x12, 0x34, 0x56));
  c->Rectangle(10, 8, 40, 30);
}

const std::vector<TOperation> Operations = {
    {"copy into it",
     [](TBitmap& t, TBitmap& o) {
       t.Canvas()->CopyRect(Rect(5, 5, 35, 25), o.Canvas(), Rect(0, 0, 30, 20));
     }},
    {"copy from it",
     [](TBitmap& t, TBitmap& o) {
       o.Canvas()->CopyRect(Rect(5, 5, 35, 25), t.Canvas(), Rect(10, 10, 40, 30));
       t.Pixels() = o.Pixels().copy(); // what is compared is the target
     }},
    {"stretched copy into it",
     [](TBitmap& t, TBitmap& o) {
       t.Canvas()->CopyRect(Rect(0, 0, W, H), o.Canvas(), Rect(0, 0, 20, 10));
     }},
    {"Rectangle pmCopy", [](TBitmap& t, TBitmap&) { RectangleIn(t, pmCopy); }},
    {"Rectangle pmXor", [](TBitmap& t, TBitmap&) { RectangleIn(t, pmXor); }},
    {"Rectangle pmNotXor", [](TBitmap& t, TBitmap&) { RectangleIn(t, pmNotXor); }},
    {"TextOut",
     [](TBitmap& t, TBitmap&) {
       TCanvas* c = t.Canvas();
       c->Brush()->SetStyle(bsClear);
       c->Font()->SetName("Arial");
       c->Font()->SetHeight(-20);
       c->Font()->SetColor(clYellow);
       c->TextOut(3, 10, "Scribolant");
       c->TextOutTwice(4, 25, clBlack, 3, 24, "Scribolant");
     }},
    {"attach-like copy", // a snapshot taken of it, as the component takes one
     [](TBitmap& t, TBitmap&) {
       TBitmap snapshot;
       snapshot.SetSize(W, H);
       snapshot.Canvas()->CopyRect(Rect(0, 0, W, H), t.Canvas(), Rect(0, 0, W, H));
       t.Pixels() = snapshot.Pixels().copy();
     }},
    {"resized", [](TBitmap& t, TBitmap&) { t.SetSize(W + 10, H - 10); }},
};

TEST(PixelFormatTest, EveryOperationOnPixelsWrittenInAnotherFormatIsAsOnRgb) {
  for (const TFormat& f : Formats)
    for (const bool sized : {true, false}) // written into a bitmap of that size, or a new one
      for (const TOperation& op : Operations) {
        SCOPED_TRACE(std::string(f.Name) + (sized ? "" : ", into a new bitmap") + ", " + op.Name);
        const QImage written = InFormat(f.Format);
        TBitmap reference, referenceOther;
        reference.SetSize(W, H);
        reference.Pixels() = written.convertToFormat(QImage::Format_RGB32);
        referenceOther.SetSize(W, H);
        referenceOther.Pixels() = InFormat(QImage::Format_RGB32, 7);
        op.Draw(reference, referenceOther);

        TBitmap target, other;
        if (sized) target.SetSize(W, H);
        target.Pixels() = written;
        other.SetSize(W, H);
        other.Pixels() = InFormat(QImage::Format_RGB32, 7);
        op.Draw(target, other);
        EXPECT_EQ(target.Pixels().format(), QImage::Format_RGB32);
        EXPECT_TRUE(SameImage(target.Pixels(), reference.Pixels()));
        EXPECT_TRUE(SameImage(other.Pixels(), referenceOther.Pixels()));
      }
}

// The pixels read back are in the canvas's format at once, and transparent ones lie on white.
TEST(PixelFormatTest, PixelsWrittenAreAnsweredInRgbWithTransparencyOnWhite) {
  QImage argb(4, 1, QImage::Format_ARGB32);
  argb.setPixel(0, 0, qRgba(10, 20, 30, 255));
  argb.setPixel(1, 0, qRgba(10, 20, 30, 0));
  argb.setPixel(2, 0, qRgba(0, 0, 0, 0));
  argb.setPixel(3, 0, qRgba(255, 0, 0, 255));
  TBitmap b;
  b.Pixels() = argb;
  const QImage& shown = b.Pixels();
  ASSERT_EQ(shown.format(), QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(shown.pixel(1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(2, 0), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(3, 0), qRgb(255, 0, 0));
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clWhite);

  // Converted in place through the reference, too.
  b.Pixels().convertTo(QImage::Format_Indexed8);
  EXPECT_EQ(b.Canvas()->Pixels(3, 0), clRed);
  EXPECT_EQ(b.Image().format(), QImage::Format_RGB32);
}
} // namespace
