// Font sizes and heights over the whole range of their type: every value gives a font that the
// toolkit can measure and draw.
#include "QtBridge.h"
#include <Scribolant/Bitmap.h>

#include <QFontMetrics>
#include <QImage>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace Scribolant;
using namespace Scribolant::Internal;

namespace {
// Values from hosts and from a number field: the edges of the type, the values where the
// conversion between points and pixels leaves it, and ordinary sizes.
constexpr int Values[] = {INT_MIN,    INT_MIN + 1, -1610612737, -1610612736, -1000000,   -6145,
                          -6144,      -100,        -1,          0,           1,          2,
                          40,         6144,        6145,        100000,      1610612735, 1610612736,
                          1610612737, INT_MAX - 1, INT_MAX};

// The font measures sensibly and draws on a small picture without leaving it.
void ExpectUsable(const TFont& font, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_GE(font.Height(), -MaxFontHeight);
  EXPECT_LE(font.Height(), MaxFontHeight);
  const int pixels = font.QtFont().pixelSize();
  EXPECT_GE(pixels, 1);
  EXPECT_LE(pixels, MaxFontHeight);
  EXPECT_GT(font.Ascent(), 0);
  EXPECT_GE(font.LineHeight(), font.Ascent());
  // Size and Height agree within the rounding of one conversion.
  const std::int64_t size = font.Size(), height = font.Height();
  EXPECT_LE(std::llabs(std::llabs(size) * 96 / 72 - std::llabs(height)), 1);

  TBitmap bitmap;
  bitmap.SetSize(40, 30);
  bitmap.Pixels().fill(0xFF336699u);
  TCanvas* c = bitmap.Canvas();
  c->SetFont(&font);
  c->Brush()->SetStyle(bsClear);
  EXPECT_GT(c->TextWidth("Hg"), 0);
  EXPECT_GT(c->TextHeight("Hg"), 0);
  c->TextOut(0, 0, "Hg");
}

TEST(FontSizeTest, EverySizeGivesAFontTheToolkitCanDraw) {
  for (int points : Values) {
    TFont f;
    f.SetSize(points);
    ExpectUsable(f, "size " + std::to_string(points));
    if (points >= 1 && points <= 6144) {
      EXPECT_EQ(f.Size(), points);
    }
  }
}

TEST(FontSizeTest, EveryHeightGivesAFontTheToolkitCanDraw) {
  for (int height : Values) {
    TFont f;
    f.SetHeight(height);
    ExpectUsable(f, "height " + std::to_string(height));
    if (std::llabs(height) <= MaxFontHeight) {
      EXPECT_EQ(f.Height(), height);
    }
  }
}

TEST(FontSizeTest, SizesBeyondTheLargestAreHeldThere) {
  TFont largest;
  largest.SetHeight(-MaxFontHeight);
  for (int points : {6145, 100000, 1610612736, INT_MAX}) {
    TFont f;
    f.SetSize(points);
    EXPECT_EQ(f.Height(), -MaxFontHeight) << points;
    EXPECT_EQ(f.QtFont().pixelSize(), largest.QtFont().pixelSize());
  }
  for (int points : {-6145, -1610612736, INT_MIN}) {
    TFont f;
    f.SetSize(points); // a negative size is the whole cell
    EXPECT_EQ(f.Height(), MaxFontHeight) << points;
  }
}
} // namespace
