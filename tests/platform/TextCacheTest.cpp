// Text drawn from a font's kept layouts must be pixel for pixel the text that QPainter::drawText
// draws afresh: the same images with the layout cache on and off.
#include "LaidOutText.h"
#include <Scribolant/Bitmap.h>

#include <QImage>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace Scribolant::Internal;

namespace {
QImage Picture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb((x * 7 + y * 3) & 255, (y * 5 + x / 4) & 255, (x ^ y) & 255));
  return image;
}

TFont Font(const char* name, int height, TFontStyles style = {}) {
  TFont f;
  f.SetName(name);
  f.SetHeight(height);
  f.SetStyle(style);
  return f;
}

// Empty when the images are equal, else how many pixels differ and where the first one is.
std::string Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  int count = 0, fx = -1, fy = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) fx = x, fy = y;
  if (count == 0) return {};
  return std::to_string(count) + " pixels differ, the first at (" + std::to_string(fx) + "," +
         std::to_string(fy) + ")";
}

struct Draw {
  int x, y;
  std::string text;
  TColor color = clYellow; // the shadow is black
};

std::vector<Draw> Corpus() {
  std::string everyCharacter;
  for (int ch = 1; ch < 256; ++ch)
    everyCharacter += char(ch);
  return {
      {10, 10, "Scribolant"},
      {3, 40, "12345678901234567890123456789012345678901234567890"},
      {20, 70, "  spaces at both ends  "},
      {5, 100, "fi ffl AV To Wa Yo LT"},                             // ligatures and kerning
      {8, 130, "tab\there, cr\rlf\nend"},                            // control characters
      {2, 160, "\xE9t\xE9 \xFF \xA4 \xDF \xBD \xA0 \xAD \xB5 \xD7"}, // Latin-1
      {-7, -5, "clipped at the top left"},
      {240, 205, "clipped at the bottom right"},
      {0, 190, everyCharacter.substr(0, 128)},
      {-300, 0, everyCharacter.substr(128)},
      {150, 0, "i"},
      {100, 20, "soft hyphen at the end\xAD"}, // a layout shows it there, drawText does not
  };
}

class TextCacheTest : public testing::Test {
protected:
  void TearDown() override { SetTextLayoutCache(true); }

  // A caption as the component draws it, the way the cache is set: shadow, then text, on one
  // canvas, with the brush clear or solid.
  static QImage Render(bool cached, TFont font, const std::vector<Draw>& draws, bool solid) {
    SetTextLayoutCache(cached);
    TBitmap bitmap;
    bitmap.SetSize(300, 225);
    bitmap.Pixels() = Picture(300, 225);
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetStyle(solid ? bsSolid : bsClear);
    c->Brush()->SetColor(clAqua);
    for (const Draw& d : draws) {
      font.SetColor(clBlack);
      c->SetFont(&font);
      c->TextOut(d.x + 1, d.y + 1, d.text);
      font.SetColor(d.color);
      c->SetFont(&font);
      c->TextOut(d.x, d.y, d.text);
    }
    c->Flush();
    return bitmap.Pixels().copy();
  }

  // Uncached, cached on first use (the texts are shaped now) and cached again (drawn from the
  // kept layouts) must all be the same image; so must the measurements.
  static void ExpectSame(const TFont& font, const std::vector<Draw>& draws, bool solid) {
    const QImage fresh = Render(false, font, draws, solid);
    EXPECT_EQ(Difference(Render(true, font, draws, solid), fresh), "");
    EXPECT_EQ(Difference(Render(true, font, draws, solid), fresh), "");
    for (const Draw& d : draws) {
      TCanvas c;
      c.SetFont(&font);
      SetTextLayoutCache(false);
      const int w = c.TextWidth(d.text), h = c.TextHeight(d.text);
      SetTextLayoutCache(true);
      EXPECT_EQ(c.TextWidth(d.text), w) << d.text;
      EXPECT_EQ(c.TextHeight(d.text), h) << d.text;
    }
  }
};

TEST_F(TextCacheTest, SameImageForEveryFontAndText) {
  const std::vector<Draw> draws = Corpus();
  const TFont fonts[] = {
      Font("Arial", -27),
      Font("Arial", -12),
      Font("Arial", 20), // a positive height: the whole cell
      Font("Arial", -53),
      Font("Arial", -27, {fsBold}),
      Font("Arial", -27, {fsItalic}),
      Font("Arial", -27, {fsUnderline}),
      Font("Arial", -19, {fsStrikeOut, fsBold, fsItalic}),
      Font("Verdana", -11),
      Font("Times New Roman", -16),
      Font("Courier New", -13),
      TFont(),
  };
  for (std::size_t f = 0; f < std::size(fonts); ++f)
    for (bool solid : {false, true}) {
      const TFont& font = fonts[f];
      SCOPED_TRACE("font " + std::to_string(f) + (solid ? ", solid brush" : ", clear brush"));
      ExpectSame(font, draws, solid);
    }
}

TEST_F(TextCacheTest, SameImageForRandomTextsSizesAndColours) {
  std::mt19937 random(20261222);
  auto below = [&random](int n) { return int(random() % std::uint32_t(n)); };
  for (int round = 0; round < 40; ++round) {
    const TFont font = Font(below(2) ? "Arial" : "Verdana", -(6 + below(55)),
                            below(3) ? TFontStyles{} : TFontStyles{fsBold});
    std::vector<Draw> draws;
    for (int i = 0; i < 5; ++i) {
      std::string text;
      for (int n = 1 + below(50); n > 0; --n)
        text += char(32 + below(224));
      draws.push_back({below(340) - 40, below(265) - 40, text,
                       TColor(below(256) | below(256) << 8 | below(256) << 16)});
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSame(font, draws, below(4) == 0);
  }
}

TEST_F(TextCacheTest, PlainTextIsBlendedFromGlyphMasks) {
  // With grey anti-aliasing (as here) a plain font's lines are drawn from their glyphs' masks, so
  // the comparisons above test that blending, not only the toolkit's fallback.
  for (const TFont& font : {Font("Arial", -27), Font("Arial", -12, {fsBold, fsItalic}), TFont()})
    EXPECT_TRUE(font.LaidOut("Scribolant 0042 AV fi")->Blended) << font.Name();
  EXPECT_FALSE(Font("Arial", -27, {fsUnderline}).LaidOut("Scribolant")->Blended);
}

TEST_F(TextCacheTest, ChangingTheFontOrTheTextDrawsTheNewOne) {
  // The same font object and canvas, changed between drawings: nothing kept for the old
  // attributes may be drawn for the new ones.
  auto render = [](bool cached) {
    SetTextLayoutCache(cached);
    TBitmap bitmap;
    bitmap.SetSize(300, 225);
    bitmap.Pixels() = Picture(300, 225);
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetStyle(bsClear);
    TFont font = Font("Arial", -27);
    c->SetFont(&font);
    c->TextOut(5, 5, "Scribolant");
    c->Font()->SetHeight(-12);
    c->TextOut(5, 40, "Scribolant");
    c->Font()->SetStyle({fsBold});
    c->TextOut(5, 60, "Scribolant");
    c->Font()->SetName("Courier New");
    c->TextOut(5, 80, "Scribolant");
    c->Font()->SetHeight(-27);
    c->TextOut(5, 100, "Scribolant2");
    c->SetFont(&font); // the first font again: its kept layouts are still right
    c->TextOut(5, 140, "Scribolant");
    c->Flush();
    return bitmap.Pixels().copy();
  };
  const QImage fresh = render(false);
  EXPECT_EQ(Difference(render(true), fresh), "");
  EXPECT_EQ(Difference(render(true), fresh), "");
}

TEST_F(TextCacheTest, MoreTextsThanAreKeptStillDrawRight) {
  // Far more distinct texts than a font keeps: the oldest are dropped and shaped again.
  std::vector<Draw> draws;
  for (int i = 0; i < 4500; ++i)
    draws.push_back({(i * 37) % 260, (i * 53) % 200, std::to_string(i)});
  draws.push_back(draws.front());
  const TFont font = Font("Arial", -12);
  const QImage fresh = Render(false, font, draws, false);
  EXPECT_EQ(Difference(Render(true, font, draws, false), fresh), "");
  EXPECT_EQ(Difference(Render(true, font, draws, false), fresh), "");
}
} // namespace
