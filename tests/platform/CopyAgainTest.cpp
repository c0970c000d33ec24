// The same copy made again copies only what the canvas drew since. Whatever happened in between
// (drawing by the canvas in every way it draws, writing on either picture by other means, another
// copy), the picture must afterwards be the source's, pixel for pixel, and every pixel the second
// copy changed must lie in a rectangle it reported.
#include "DetailedPicture.h"
#include "ImageCompare.h"
#include <Scribolant/Bitmap.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Shared by the three pictures, so the full-size copy runs at one size and every pixel has a known
// counterpart in the source.
constexpr int W = 300, H = 225;

// A fresh scene serves each case, so no canvas state or record carries over from one to the next.
// Other holds the source's picture flipped left to right.
struct TScene {
  TBitmap Source, Target, Other;
  TCanvas& C() { return *Target.Canvas(); }
  TScene() {
    for (TBitmap* b : {&Source, &Target, &Other})
      b->SetSize(W, H);
    Source.Pixels() = DetailedPicture(W, H);
    Other.Pixels() = DetailedPicture(W, H).mirrored(true, false);
  }
  // The copy under test. Source and both rectangles are the same on each call, which is what makes
  // a later call the same copy made again.
  void CopyAll() { C().CopyRect(Rect(0, 0, W, H), Source.Canvas(), Rect(0, 0, W, H)); }
};

// Draws black text one pixel down and right, then yellow text over it, with nothing filled behind.
// The brush is left at bsClear, so a case that needs a filled box must set bsSolid itself. The
// style is set on every call, so an underline does not carry over to the next caption.
void Caption(TCanvas& c, int x, int y, const std::string& text, TFontStyles style = {}) {
  c.Brush()->SetStyle(bsClear);
  c.Font()->SetName("Arial");
  c.Font()->SetHeight(-27);
  c.Font()->SetStyle(style);
  c.Font()->SetColor(clYellow);
  c.TextOutTwice(x + 1, y + 1, clBlack, x, y, text);
}

TEST(CopyAgainTest, TheSecondCopyLeavesTheSourcesPixelsWhateverCameBetween) {
  struct Case {
    const char* name;
    std::function<void(TScene&)> between;
  };
  const Case cases[] = {
      {"nothing", [](TScene&) {}},
      {"captions",
       [](TScene& s) {
         Caption(s.C(), 10, 10, "Harbour wall");
         Caption(s.C(), 150, 120, "North gate");
         // Starts 40 pixels left of the picture, and at y 200 letters 27 pixels high run past the
         // bottom at 225, so the box to restore has to be clipped on two sides.
         Caption(s.C(), -40, 200, "over the edge");
       }},
      {"xor handles",
       [](TScene& s) {
         s.C().Pen()->SetMode(pmXor);
         s.C().Brush()->SetStyle(bsSolid);
         for (int i = 0; i < 4; ++i)
           s.C().Rectangle(20 + 40 * i, 30, 26 + 40 * i, 36);
         s.C().Pen()->SetMode(pmCopy);
       }},
      {"text drawn by the toolkit (underlined)",
       [](TScene& s) { Caption(s.C(), 30, 60, "Underlined", {fsUnderline}); }},
      {"text on a solid brush",
       [](TScene& s) {
         s.C().Brush()->SetStyle(bsSolid);
         s.C().Brush()->SetColor(clBlue);
         s.C().TextOut(50, 90, "Boxed");
       }},
      {"a stretched copy",
       [](TScene& s) { s.C().CopyRect(Rect(5, 5, 65, 45), s.Other.Canvas(), Rect(0, 0, 30, 20)); }},
      {"a copy of part of another picture",
       [](TScene& s) {
         // 40 by 30 onto 40 by 30, so no scaling; the case before doubles 30 by 20 to 60 by 40.
         s.C().CopyRect(Rect(100, 100, 140, 130), s.Other.Canvas(), Rect(0, 0, 40, 30));
       }},
      {"more rectangles than are listed",
       [](TScene& s) {
         // Small squares spread widely, all inside the picture: i = 40 gives x 40 and y 280 % 220
         // = 60.
         for (int i = 0; i < 200; ++i)
           s.C().Rectangle(i % 290, (i * 7) % 220, i % 290 + 3, (i * 7) % 220 + 3);
       }},
      {"the picture written directly",
       [](TScene& s) {
         // Written through the image itself, with no drawing call for the canvas to note. The two
         // pixels lie near opposite corners, so restoring one small area would miss one of them.
         QImage& p = s.Target.Pixels();
         p.setPixel(7, 7, qRgb(1, 2, 3));
         p.setPixel(290, 220, qRgb(4, 5, 6));
       }},
      {"the picture painted by the toolkit",
       [](TScene& s) {
         // The painter ends with the lambda, so it is off the image before the copy that follows.
         QPainter p(&s.Target.Pixels());
         p.fillRect(200, 10, 30, 30, Qt::red);
       }},
      {"a caption, then the picture written directly",
       [](TScene& s) {
         Caption(s.C(), 10, 10, "Harbour wall");
         // Far from the caption's box: copying back only what the canvas drew would leave this
         // pixel wrong.
         s.Target.Pixels().setPixel(250, 200, qRgb(9, 9, 9));
       }},
      {"the source drawn on",
       [](TScene& s) {
         s.Source.Canvas()->Brush()->SetColor(clLime);
         s.Source.Canvas()->Rectangle(60, 60, 120, 100);
       }},
      {"the source written directly",
       [](TScene& s) { s.Source.Pixels().setPixel(150, 100, qRgb(1, 2, 3)); }},
      {"the source drawing by the toolkit, not flushed",
       [](TScene& s) {
         // Here the source has changed, not only the target, and its text may still be waiting to
         // reach the pixels when the copy is made.
         Caption(*s.Source.Canvas(), 40, 40, "Pending", {fsUnderline});
         Caption(s.C(), 10, 10, "Harbour wall");
       }},
      {"another copy from the source in between",
       [](TScene& s) {
         Caption(s.C(), 10, 10, "Harbour wall");
         // Same source, but only a 100 by 100 corner. It must not pass for the full copy: the
         // first caption reaches beyond x 100, and that part still has to be restored.
         s.C().CopyRect(Rect(0, 0, 100, 100), s.Source.Canvas(), Rect(0, 0, 100, 100));
         Caption(s.C(), 150, 120, "North gate");
       }},
      {"the picture resized and back",
       [](TScene& s) {
         s.Target.SetSize(W + 1, H);
         // The size ends as it began, so comparing sizes alone would not show that anything
         // happened.
         s.Target.SetSize(W, H);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TScene s;
    s.CopyAll();
    Caption(s.C(), 60, 150, "Drawn before"); // the first copy's record starts empty
    s.CopyAll();
    k.between(s);
    // Taken after the case has run, so that only the last copy's changes are counted below.
    const QImage before = s.Target.Pixels().copy();
    std::vector<TRect> reported;
    // Set only now, or the rectangles reported by the case itself would excuse pixels that the
    // copy changed without reporting.
    s.Target.OnChange = [&](const TRect& r) { reported.push_back(r); };
    s.CopyAll();
    // The handler refers to a local list that is destroyed before the scene, so it must not stay
    // installed.
    s.Target.OnChange = nullptr;
    // Brings the source's pending drawing into its pixels before they are compared.
    s.Source.Canvas()->Flush();
    EXPECT_TRUE(SameImage(s.Target.Pixels(), s.Source.Pixels()));
    const QImage& after = s.Target.Pixels();
    // Counted and checked once, so that a wrong rectangle gives one failure and not thousands.
    int outside = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (before.pixel(x, y) != after.pixel(x, y)) {
          bool in = false;
          for (const TRect& r : reported)
            in = in || PtInRect(r, Point(x, y));
          outside += !in;
        }
    EXPECT_EQ(outside, 0) << "pixels changed outside what was reported";
  }
}

// The second copy of an unchanged picture copies only the captions' boxes: it reports them, not
// the whole picture.
TEST(CopyAgainTest, ASecondCopyReportsOnlyWhatItCopies) {
  TScene s;
  s.CopyAll();
  Caption(s.C(), 10, 10, "Harbour wall");
  std::vector<TRect> reported;
  s.Target.OnChange = [&](const TRect& r) { reported.push_back(r); };
  s.CopyAll();
  s.Target.OnChange = nullptr;
  ASSERT_FALSE(reported.empty());
  long long area = 0;
  for (const TRect& r : reported)
    area += static_cast<long long>(r.Right - r.Left) * (r.Bottom - r.Top);
  // The limit is 300 * 225 / 10 = 6750 pixels, while a copy of the whole picture would report
  // 67500. Overlapping rectangles count twice, which only makes the check stricter.
  EXPECT_LT(area, W * H / 10);
  reported.clear();
  s.Target.OnChange = [&](const TRect& r) { reported.push_back(r); };
  s.CopyAll(); // nothing drawn since
  s.Target.OnChange = nullptr;
  // The copy before must have used up the caption's record; boxes still listed would be copied and
  // reported again here.
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(SameImage(s.Target.Pixels(), s.Source.Pixels()));
}

} // namespace
