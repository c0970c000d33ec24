// Text drawn from a font's kept layouts must be pixel for pixel the text that QPainter::drawText
// draws afresh: the same images with the layout cache on and off.
#include "ImageCompare.h"
#include "LaidOutText.h"
#include "QtBridge.h"
#include "TextBlend.h"
#include <Scribolant/Bitmap.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <optional>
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
      {60, 85, "  leading,  inner   spaces"},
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
  // canvas, with the brush clear or solid; in two TextOut calls, or in one TextOutTwice.
  static QImage Render(bool cached, TFont font, const std::vector<Draw>& draws, bool solid,
                       bool twice = false) {
    SetTextLayoutCache(cached);
    TBitmap bitmap;
    bitmap.SetSize(300, 225);
    bitmap.Pixels() = Picture(300, 225);
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetStyle(solid ? bsSolid : bsClear);
    c->Brush()->SetColor(clAqua);
    for (const Draw& d : draws) {
      if (twice) {
        font.SetColor(d.color);
        c->SetFont(&font);
        c->TextOutTwice(d.x + 1, d.y + 1, clBlack, d.x, d.y, d.text);
        EXPECT_EQ(c->Font()->Color(), d.color);
        continue;
      }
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
    for (bool cached : {false, true})
      EXPECT_EQ(Difference(Render(cached, font, draws, solid, true), fresh), "")
          << "TextOutTwice, cached " << cached;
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

TEST_F(TextCacheTest, AKeptLineIsAsWideAsTheToolkitMeasuresItsText) {
  // Most lines take their width from their own layout; those that end in a space, or hold a
  // soft hyphen, U+009C or a control, are measured apart. Either way the width is DrawnWidth's.
  std::mt19937 random(20270104);
  const std::string letters = "AVTWYLPafiltrjy.,'0 \xC5\xE9\xDF\xFF";
  const std::string odd = " \xAD\x9C\t\xA0\x85";
  for (const TFont& font :
       {Font("Arial", -27), Font("Arial", -9, {fsBold, fsItalic}), Font("Verdana", 30),
        Font("Times New Roman", -16, {fsItalic}), Font("Courier New", -2), TFont()})
    for (int i = 0; i < 300; ++i) {
      std::string text;
      for (int n = 1 + int(random() % 24); n > 0; --n)
        text += letters[random() % letters.size()];
      if (i % 3 == 0) text.insert(random() % (text.size() + 1), 1, odd[random() % odd.size()]);
      const TLaidOutText* line = font.LaidOut(text);
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->Width, DrawnWidth(font.QtFont(), QString::fromLatin1(text.c_str())))
          << font.Name() << " '" << text << "'";
    }
}

TEST_F(TextCacheTest, GlyphsAtNearbyFractionsShareAMaskAndDrawAsTheToolkit) {
  // One glyph after 0 to 63 narrow ones lands at many fractions of a pixel. The toolkit draws
  // nearby fractions alike, so a mask made at one fraction serves its neighbours: fewer masks than
  // fractions, and every line still blended and pixel for pixel drawText's.
  for (const TFont& font : {Font("Arial", -27), Font("Verdana", -11, {fsBold})}) {
    std::vector<Draw> draws;
    for (int narrow = 0; narrow < 64; ++narrow)
      draws.push_back(
          {narrow % 7 - 3, 3 * narrow - 10, std::string(std::size_t(narrow), 'i') + "o"});
    const std::size_t masks = TextCacheMasks();
    for (const Draw& d : draws)
      EXPECT_TRUE(font.LaidOut(d.text)->Blended) << d.text;
    EXPECT_LT(TextCacheMasks() - masks, 64u) << "masks of 'i' and 'o' at 64 places each";
    SCOPED_TRACE(font.Name());
    ExpectSame(font, draws, false);
  }
}

// The bitmap at 300 x 225 holding the test picture, its canvas's brush clear, the layout cache
// switched as asked.
TCanvas* PictureCanvas(TBitmap& bitmap, bool cached) {
  SetTextLayoutCache(cached);
  bitmap.SetSize(300, 225);
  bitmap.Pixels() = Picture(300, 225);
  TCanvas* c = bitmap.Canvas();
  c->Brush()->SetStyle(bsClear);
  return c;
}

TEST_F(TextCacheTest, ChangingTheFontOrTheTextDrawsTheNewOne) {
  // The same font object and canvas, changed between drawings: nothing kept for the old
  // attributes may be drawn for the new ones.
  auto render = [](bool cached) {
    TBitmap bitmap;
    TCanvas* c = PictureCanvas(bitmap, cached);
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

TEST_F(TextCacheTest, ADrawToldWhereItsTextWasDrawnFromSeesWhatChangedSince) {
  // A caller keeps where its text was drawn from and hands it back at the next draw: whatever
  // changed in between, the second draw is the toolkit's, drawn from the line it names only when
  // that is still the font's line of the text.
  struct TChange {
    const char* Name;
    std::function<void(TCanvas&, std::string&, const void*&, std::uint32_t&)> Run;
    bool SameLine; // the second draw names the first one's line
  };
  const TFont other = Font("Verdana", -20);
  const TChange changes[] = {
      {"nothing", [](TCanvas&, std::string&, const void*&, std::uint32_t&) {}, true},
      {"the text", [](TCanvas&, std::string& t, const void*&, std::uint32_t&) { t = "Scribolan"; },
       false},
      {"the font's height",
       [](TCanvas& c, std::string&, const void*&, std::uint32_t&) { c.Font()->SetHeight(-12); },
       false},
      {"the font's name and style",
       [](TCanvas& c, std::string&, const void*&, std::uint32_t&) {
         c.Font()->SetName("Courier New"), c.Font()->SetStyle({fsBold});
       },
       false},
      {"the line of another font's same text",
       [&](TCanvas&, std::string& t, const void*& line, std::uint32_t& mark) {
         const std::lock_guard<std::mutex> hold(TextCacheLock());
         line = other.LaidOut(t);
         mark = LineMark(static_cast<const TLaidOutText*>(line));
       },
       false},
      {"every kept line dropped",
       [](TCanvas& c, std::string&, const void*&, std::uint32_t&) {
         {
           // Two lines at least, so that a used one is not left alone at the end.
           const std::lock_guard<std::mutex> hold(TextCacheLock());
           c.Font()->LaidOut("another text");
         }
         const std::size_t bound = TextCacheBound();
         SetTextCacheBound(0);
         EXPECT_EQ(TextCacheLines(), 0u);
         SetTextCacheBound(bound);
       },
       false},
      {"a mark that is not the line's",
       [](TCanvas&, std::string&, const void*&, std::uint32_t& mark) { ++mark; }, false},
  };
  for (const TChange& change : changes)
    for (bool twice : {false, true}) {
      SCOPED_TRACE(std::string(change.Name) + (twice ? ", TextOutTwice" : ", TextOut"));
      auto render = [&](bool cached, const void** second) {
        TBitmap bitmap;
        TCanvas* c = PictureCanvas(bitmap, cached);
        TFont font = Font("Arial", -27);
        font.SetColor(clYellow);
        c->SetFont(&font);
        std::string text = "Scribolant";
        const void* line = nullptr;
        std::uint32_t mark = 0;
        auto draw = [&](int y) {
          if (twice)
            c->TextOutTwice(11, y + 1, clBlack, 10, y, text, line, mark);
          else
            c->TextOut(10, y, text, line, mark);
        };
        draw(10);
        const void* first = line;
        change.Run(*c, text, line, mark);
        draw(60);
        if (second) *second = cached && line == first ? line : nullptr;
        c->Flush();
        return bitmap.Pixels().copy();
      };
      const QImage fresh = render(false, nullptr);
      const void* second = nullptr;
      EXPECT_EQ(Difference(render(true, &second), fresh), "");
      if (change.SameLine) {
        EXPECT_NE(second, nullptr) << "the same line drawn again";
      }
    }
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

// The text as QPainter::drawText draws it on the same picture, top-left corner at (x, y).
QImage Toolkit(QImage image, const TFont& font, int x, int y, const std::string& text) {
  QPainter p(&image);
  p.setFont(font.QtFont());
  p.setPen(ToQColor(font.Color()));
  p.drawText(QPoint(x, y + QFontMetrics(font.QtFont()).ascent()), ToQString(text));
  return image;
}

// The text as TextOut draws it with the kept lines. With `shadow`, TextOutTwice draws it first
// one pixel down and right in that colour.
QImage Ours(const QImage& picture, const TFont& font, int x, int y, const std::string& text,
            std::optional<TColor> shadow = std::nullopt) {
  TBitmap bitmap;
  bitmap.SetSize(picture.width(), picture.height());
  bitmap.Pixels() = picture;
  TCanvas* c = bitmap.Canvas();
  c->Brush()->SetStyle(bsClear);
  c->SetFont(&font);
  if (shadow)
    c->TextOutTwice(x + 1, y + 1, *shadow, x, y, text);
  else
    c->TextOut(x, y, text);
  c->Flush();
  return bitmap.Pixels().copy();
}

struct Placed {
  int x, y;
  TColor color;
};

// Every draw must equal drawText on the same picture: each face and style at every height from
// -132 to 132, in several colours, inside the picture and partly outside it on every side.
TEST_F(TextCacheTest, EveryHeightStyleColourAndPositionIsTheToolkitsOwnPixels) {
  const char* faces[] = {"Arial", "Verdana", "Times New Roman", "Courier New"};
  const TFontStyles styles[] = {
      {}, {fsBold}, {fsItalic}, {fsBold, fsItalic}, {fsUnderline}, {fsStrikeOut}};
  const std::string texts[] = {"Hello", "Wag fi 0042 \xC9\xE7"};
  const QImage picture = Picture(300, 225);
  const QImage black = [] {
    QImage image(300, 225, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
  }();
  auto check = [&](const TFont& base, const QImage& on, const std::vector<Placed>& places) {
    for (const std::string& text : texts)
      for (const Placed& at : places) {
        TFont font = base;
        font.SetColor(at.color);
        SCOPED_TRACE(font.Name() + " " + std::to_string(font.Height()) + " \"" + text + "\" at (" +
                     std::to_string(at.x) + "," + std::to_string(at.y) + ")");
        const QImage expected = Toolkit(on, font, at.x, at.y, text);
        ASSERT_EQ(Difference(Ours(on, font, at.x, at.y, text), expected), "");
        ASSERT_EQ(Difference(Ours(on, font, at.x, at.y, text), expected), "");
        // A shadow under it, drawn in the same pass: the toolkit's two draws in turn.
        TFont shadow = font;
        shadow.SetColor(clBlack);
        const QImage shadowed =
            Toolkit(Toolkit(on, shadow, at.x + 1, at.y + 1, text), font, at.x, at.y, text);
        ASSERT_EQ(Difference(Ours(on, font, at.x, at.y, text, clBlack), shadowed), "");
      }
  };
  // The case that once differed: glyphs the toolkit fills as outlines, drawn elsewhere than where
  // a line was checked.
  check(Font("Arial", -80), black, {{20, 50, clWhite}});

  std::mt19937 random(1322);
  auto below = [&random](int n) { return int(random() % std::uint32_t(n)); };
  for (int size = 2; size <= 132; ++size)
    for (int sign : {-1, 1}) {
      const TFont font = Font(faces[(size + (sign > 0)) % 4], sign * size,
                              styles[(size / 4 + (sign > 0)) % std::size(styles)]);
      TCanvas measure;
      measure.SetFont(&font);
      const int w = std::max(1, measure.TextWidth("Hello"));
      const int h = font.LineHeight();
      const std::vector<Placed> places = {
          {below(200), below(150), TColor(below(1 << 24))},
          {below(40) + 3, below(40) + 3, clYellow},
          {-w / 2, below(200), clBlack},     // out on the left
          {below(200), -h / 2, clWhite},     // out at the top
          {300 - w / 3, below(200), clRed},  // out on the right
          {below(200), 225 - h / 2, clAqua}, // out at the bottom
      };
      check(font, size % 2 ? picture : black, places);
    }
  // Around the size where the toolkit stops keeping glyphs itself, every face and style.
  for (int size : {63, 64, 65, 66, 99, 132})
    for (const char* face : faces)
      for (const TFontStyles& style : styles)
        check(Font(face, -size, style), picture, {{below(100) - 20, below(100), clYellow}});
}

TEST_F(TextCacheTest, GlyphsLargerThanTheToolkitKeepsAreDrawnByIt) {
  const int largest = LargestBlendedPixelSize();
  EXPECT_TRUE(Font("Arial", -largest).LaidOut("Hello")->Blended);
  EXPECT_FALSE(Font("Arial", -(largest + 1)).LaidOut("Hello")->Blended);
}

namespace {
// The widths every blend test takes: every last group from 1 to 70 columns (each kernel takes a
// row in groups of 8, 16 or 32 and its last columns apart), whole rows, and none (nothing
// blended, nothing touched before the row either).
std::vector<int> BlendWidths(int whole) {
  std::vector<int> widths{whole, whole - 1, 0, -5, std::numeric_limits<int>::min()};
  for (int n = 1; n <= 70; ++n)
    widths.push_back(n);
  return widths;
}

// A row with ink only in every period-th column from `at` on: groups with no ink beside groups of
// one inked pixel, anywhere in the group.
std::uint8_t LoneInk(int i, int period, int at) {
  return std::uint8_t(i % period == at ? 1 + (i * 37) % 255 : 0);
}
} // namespace

TEST_F(TextCacheTest, EveryInstructionSetBlendsAsTheScalarCode) {
  // Random pixels under every coverage, in pure colours (each channel 0 or 255) and others, over
  // rows of every width up to 70 and whole ones, their stride no multiple of a group.
  std::mt19937 random(77);
  const int whole = 256, stride = whole + 3, rows = 4;
  std::vector<std::uint8_t> coverage(std::size_t(stride) * rows);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    const int r = int(i) / stride, c = int(i) % stride;
    coverage[i] = r == 0 ? std::uint8_t(c) : r == 3 ? LoneInk(c, 37, 36) : std::uint8_t(random());
  }
  std::vector<std::uint32_t> pixels(coverage.size());
  for (std::uint32_t& p : pixels)
    p = random() | 0xff000000u;
  for (std::uint32_t color :
       {0xff000000u, 0xffffff00u, 0xffffffffu, 0xff00ff00u, 0xffc97526u, 0xff010203u, 0xfffe7f80u})
    for (int cols : BlendWidths(whole))
      for (TBlendInstructions set : AvailableBlendInstructions()) {
        std::vector<std::uint32_t> expected = pixels, got = pixels;
        SetBlendInstructions(TBlendInstructions::Scalar);
        BlendMask(reinterpret_cast<std::uint8_t*>(expected.data()), stride * 4, coverage.data(),
                  stride, rows, cols, color);
        SetBlendInstructions(set);
        BlendMask(reinterpret_cast<std::uint8_t*>(got.data()), stride * 4, coverage.data(), stride,
                  rows, cols, color);
        EXPECT_EQ(got, expected) << BlendInstructionsName(set) << " colour " << std::hex << color
                                 << std::dec << " cols " << cols;
      }
  SetBlendInstructions(AvailableBlendInstructions().back());
}

TEST_F(TextCacheTest, EveryInstructionSetBlendsTwiceAsTheScalarCode) {
  // Every coverage over every channel value, blended twice in every pair of kinds of colour (pure,
  // black, other), against two scalar blends in turn; with layers, against four. The stride is no
  // multiple of a group; the last rows have lone ink in one coverage or layer only.
  std::mt19937 random(78);
  const int whole = 256, stride = whole + 3, rows = 256 + 3 + 4;
  std::vector<std::uint8_t> first(std::size_t(stride) * rows), second(first.size());
  std::vector<std::uint32_t> pixels(first.size());
  for (int r = 0; r < rows; ++r)
    for (int i = 0; i < stride; ++i) {
      const std::size_t k = std::size_t(r) * stride + std::size_t(i);
      const std::uint32_t v = std::uint32_t(r < 256 ? r : int(random() & 255));
      pixels[k] = 0xff000000u | v << 16 | (255 - v) << 8 | ((v * 7) & 255);
      first[k] = std::uint8_t(r < 259 ? i : r == 259 ? LoneInk(i, 37, 36) : 0);
      // All kinds of eights: none, all full, mixed.
      const int kind = (i / 8 + r) % 4;
      second[k] = r < 259    ? std::uint8_t(kind == 0   ? 0
                                            : kind == 1 ? 255
                                                        : int(random() & 255))
                  : r == 260 ? LoneInk(i, 37, 20)
                             : 0;
    }
  const std::uint32_t black = 0xff000000u, yellow = 0xffffff00u, white = 0xffffffffu;
  const std::pair<std::uint32_t, std::uint32_t> colors[] = {
      {black, yellow},      {black, 0xffc97526u},       {black, black},
      {0xff010203u, white}, {0xfffe7f80u, 0xff00ff00u}, {0xff808080u, 0xffc97526u},
      {0xff3a5fcdu, black}, {yellow, 0xffc97526u},      {0xff00ffffu, 0xffff0000u},
      {white, black}};
  // With layers: each coverage followed by a second layer, mostly empty, in places all full; in
  // the last two rows, lone ink in one second layer only.
  const std::size_t plane = first.size();
  std::vector<std::uint8_t> layeredFirst = first, layeredSecond = second;
  for (std::size_t k = 0; k < plane; ++k) {
    const int kind = int(k / 8 + k / std::size_t(stride)) % 5;
    const int r = int(k) / stride, i = int(k) % stride;
    layeredFirst.push_back(r < 259    ? kind == 0 ? std::uint8_t(random() & 255) : 0
                           : r == 261 ? LoneInk(i, 41, 40)
                                      : 0);
    layeredSecond.push_back(r < 259    ? kind == 1   ? std::uint8_t(random() & 255)
                                         : kind == 2 ? 255
                                                     : 0
                            : r == 262 ? LoneInk(i, 41, 3)
                                       : 0);
  }
  for (bool layered : {false, true})
    for (auto [c1, c2] : colors)
      for (int n : BlendWidths(whole)) {
        const std::uint8_t* f = layered ? layeredFirst.data() : first.data();
        const std::uint8_t* g = layered ? layeredSecond.data() : second.data();
        std::vector<std::uint32_t> expected = pixels;
        SetBlendInstructions(TBlendInstructions::Scalar);
        auto* e = reinterpret_cast<std::uint8_t*>(expected.data());
        BlendMask(e, stride * 4, f, stride, rows, n, c1);
        if (layered) BlendMask(e, stride * 4, f + plane, stride, rows, n, c1);
        BlendMask(e, stride * 4, g, stride, rows, n, c2);
        if (layered) BlendMask(e, stride * 4, g + plane, stride, rows, n, c2);
        for (TBlendInstructions set : AvailableBlendInstructions()) {
          std::vector<std::uint32_t> got = pixels;
          SetBlendInstructions(set);
          BlendMaskTwice(reinterpret_cast<std::uint8_t*>(got.data()), stride * 4, f, g, stride,
                         rows, n, c1, c2, layered ? std::ptrdiff_t(plane) : 0);
          const auto wrong = std::mismatch(got.begin(), got.end(), expected.begin());
          EXPECT_TRUE(wrong.first == got.end())
              << BlendInstructionsName(set) << (layered ? " layered" : "") << " colours "
              << std::hex << c1 << " " << c2 << std::dec << " cols " << n << ": pixel "
              << (wrong.first - got.begin()) << " is " << std::hex << *wrong.first << ", not "
              << *wrong.second;
        }
      }
  SetBlendInstructions(AvailableBlendInstructions().back());
}

TEST_F(TextCacheTest, KeptLinesAndMasksStayWithinTheirBound) {
  // A small bound, so that many fonts and texts overflow it: the account never exceeds it, what is
  // dropped is laid out again when next needed, and the pixels stay the toolkit's.
  const std::size_t bound = TextCacheBound();
  SetTextCacheBound(256 * 1024);
  const QImage picture = Picture(300, 225);
  std::mt19937 random(5);
  std::size_t highest = 0;
  std::vector<TFont> fonts; // each keeps its lines until the bound drops them
  for (int i = 0; i < 300; ++i) {
    fonts.push_back(Font(i % 2 ? "Arial" : "Verdana", -(8 + int(random() % 57))));
    TFont& font = fonts.back();
    font.SetColor(clYellow);
    const std::string text = "Renamed " + std::to_string(i) + " \xC9";
    const int x = int(random() % 250), y = int(random() % 200);
    if (i % 25 == 0)
      EXPECT_EQ(Difference(Ours(picture, font, x, y, text), Toolkit(picture, font, x, y, text)), "")
          << i;
    else
      Ours(picture, font, x, y, text);
    highest = std::max(highest, TextCacheBytes());
  }
  EXPECT_LE(highest, TextCacheBound());
  EXPECT_GT(highest, TextCacheBound() / 2) << "the bound was reached";
  SetTextCacheBound(bound);

  // Very large fonts, a caption renamed again and again: under the full bound, with no masks.
  const std::size_t masks = TextCacheMasks();
  for (int height : {-2000, 2000}) {
    TBitmap bitmap;
    bitmap.SetSize(300, 225);
    TCanvas* c = bitmap.Canvas();
    TFont font = Font("Arial", height);
    c->SetFont(&font);
    for (int rename = 0; rename < 500; ++rename) {
      const std::string text = "Caption " + std::to_string(rename);
      c->TextOut(0, 0, text);
      EXPECT_GT(c->TextWidth(text), 0);
      ASSERT_LE(TextCacheBytes(), TextCacheBound());
    }
  }
  EXPECT_EQ(TextCacheMasks(), masks);
}

TEST_F(TextCacheTest, DroppingAFontDropsWhatWasKeptForIt) {
  const std::size_t bytes = TextCacheBytes(), lines = TextCacheLines();
  {
    TFont font = Font("Arial", -31, {fsItalic});
    for (int i = 0; i < 100; ++i)
      font.LaidOut("Kept " + std::to_string(i));
    EXPECT_EQ(TextCacheLines(), lines + 100);
    EXPECT_GT(TextCacheBytes(), bytes);
  }
  EXPECT_EQ(TextCacheLines(), lines);
  EXPECT_EQ(TextCacheBytes(), bytes);
}
} // namespace
