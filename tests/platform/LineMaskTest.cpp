// A shadow and its text drawn in one pass read the line's whole mask, kept for the lines drawn
// lately within a bound: drawn from a kept mask, from a fresh one or from the scratch buffer, the
// pixels must be QPainter::drawText's, twice.
#include "LineMask.h"
#include "DetailedPicture.h"
#include "ImageCompare.h"
#include "LaidOutText.h"
#include "QtBridge.h"
#include <Scribolant/Bitmap.h>

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Scribolant::Internal;

namespace {

// Restores the store's settings after each test.
class LineMaskTest : public testing::Test {
protected:
  void SetUp() override {
    FBound = LineMaskBound();
    FIdle = LineMaskIdleDraws();
    SetLineMaskBound(0); // nothing kept from earlier tests
    SetLineMaskBound(FBound);
  }
  void TearDown() override {
    SetLineMaskBound(FBound);
    SetLineMaskIdleDraws(FIdle);
  }

  // The shadow (black, offset by dx, dy) and the text (yellow) of each text at (x, y), drawn by
  // TextOutTwice on one canvas; with `reference`, by drawText twice each.
  static QImage Draw(const TFont& font, const std::vector<std::string>& texts, int dx, int dy,
                     bool reference = false) {
    QImage image = DetailedPicture(300, 225);
    const int ascent = QFontMetrics(font.QtFont()).ascent();
    if (reference) {
      QPainter p(&image);
      p.setFont(font.QtFont());
      for (std::size_t i = 0; i < texts.size(); ++i) {
        const QPoint at(10 + int(i % 2) * 140, 10 + int(i) * 20 + ascent);
        p.setPen(Qt::black);
        p.drawText(at + QPoint(dx, dy), ToQString(texts[i]));
        p.setPen(Qt::yellow);
        p.drawText(at, ToQString(texts[i]));
      }
      return image;
    }
    TBitmap bitmap;
    bitmap.SetSize(image.width(), image.height());
    bitmap.Pixels() = image;
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetStyle(bsClear);
    c->SetFont(&font);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const int x = 10 + int(i % 2) * 140, y = 10 + int(i) * 20;
      c->TextOutTwice(x + dx, y + dy, clBlack, x, y, texts[i]);
    }
    c->Flush();
    return bitmap.Pixels().copy();
  }

  // Each text's shadow (black, at its place moved by `shadow`) and then the text (yellow) at its
  // place, within `clip`: by drawText on `image`, or by TextOutTwice on the canvas.
  static void ReferenceAt(QImage& image, const TFont& font, const std::vector<std::string>& texts,
                          const std::vector<QPoint>& places, QPoint shadow, const QRect& clip) {
    const int ascent = QFontMetrics(font.QtFont()).ascent();
    QPainter p(&image);
    p.setFont(font.QtFont());
    p.setClipRect(clip);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      p.setPen(Qt::black);
      p.drawText(places[i] + shadow + QPoint(0, ascent), ToQString(texts[i]));
      p.setPen(Qt::yellow);
      p.drawText(places[i] + QPoint(0, ascent), ToQString(texts[i]));
    }
  }
  // A bitmap holding the detailed picture, its canvas set to draw text in the font.
  static std::unique_ptr<TBitmap> Picture(const TFont& font) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(300, 225);
    bitmap->Pixels() = DetailedPicture(300, 225);
    bitmap->Canvas()->Brush()->SetStyle(bsClear);
    bitmap->Canvas()->SetFont(&font);
    return bitmap;
  }
  static void DrawAt(TCanvas* c, const std::vector<std::string>& texts,
                     const std::vector<QPoint>& places, QPoint shadow, const QRect& clip) {
    c->SetClipRect(
        Rect(clip.left(), clip.top(), clip.left() + clip.width(), clip.top() + clip.height()));
    for (std::size_t i = 0; i < texts.size(); ++i)
      c->TextOutTwice(places[i].x() + shadow.x(), places[i].y() + shadow.y(), clBlack,
                      places[i].x(), places[i].y(), texts[i]);
    c->NoClip();
    c->Flush();
  }

private:
  std::size_t FBound = 0;
  std::uint64_t FIdle = 0;
};

TFont Yellow(int height) {
  TFont f;
  f.SetName("Arial");
  f.SetHeight(height);
  f.SetColor(clYellow);
  return f;
}

const std::vector<std::string> Texts = {"Harbour wall", "Quiet meadow", "Tall pines",
                                        "Old mill",     "North gate",   "Stone bridge",
                                        "Red barn",     "Deep well",    "Orchard"};

// Made, kept, drawn again from the kept mask, drawn at another offset (made again) and with
// nothing kept (the scratch buffer): every time the toolkit's pixels.
TEST_F(LineMaskTest, EveryWayOfGettingTheMaskGivesTheToolkitsPixels) {
  const TFont font = Yellow(-19);
  std::size_t kept = 0;
  struct Case {
    const char* name;
    std::size_t bound;
    int dx, dy;
  };
  const Case cases[] = {
      {"made now and kept", std::size_t(1) << 20, 1, 1},
      {"from the kept masks", std::size_t(1) << 20, 1, 1},
      {"at another offset", std::size_t(1) << 20, 3, -2},
      {"back at the first offset", std::size_t(1) << 20, 1, 1},
      {"nothing kept", 0, 1, 1},
      {"nothing kept, another offset", 0, -4, 4},
  };
  for (const Case& c : cases) {
    SetLineMaskBound(c.bound);
    EXPECT_TRUE(SameImage(Draw(font, Texts, c.dx, c.dy), Draw(font, Texts, c.dx, c.dy, true)))
        << c.name;
    // One mask for each line whose glyphs never share a pixel (the others are blended glyph by
    // glyph), the same masks at every offset.
    if (!c.bound)
      EXPECT_EQ(LineMaskCount(), 0u) << c.name;
    else if (kept == 0)
      kept = LineMaskCount();
    else
      EXPECT_EQ(LineMaskCount(), kept) << c.name;
  }
  EXPECT_GE(kept, Texts.size() - 2);
  EXPECT_LE(kept, Texts.size());
}

// Lines where glyphs share pixels (kerned pairs, overhangs) but fall into two layers are drawn
// from two whole masks in one pass, with the pixels of glyph after glyph.
TEST_F(LineMaskTest, LayeredLinesGiveTheToolkitsPixels) {
  const std::vector<std::string> candidates = {"fjord",  "Tyvj",   "ff fi fl", "LT Wa Yo", "rjy",
                                               "j\xEFj", "f'f\"f", "Av Ty Vo", "qjpj"};
  int layered = 0;
  for (int height : {-13, -19, -27, -40}) {
    const TFont font = Yellow(height);
    for (const std::string& text : candidates) {
      const TLaidOutText* line = font.LaidOut(text);
      ASSERT_NE(line, nullptr);
      layered += line->Layered;
    }
    EXPECT_TRUE(SameImage(Draw(font, candidates, 1, 1), Draw(font, candidates, 1, 1, true)))
        << height;
    SetLineMaskBound(0); // and from the scratch mask
    EXPECT_TRUE(SameImage(Draw(font, candidates, 1, 1), Draw(font, candidates, 1, 1, true)))
        << height;
    SetLineMaskBound(std::size_t(1) << 20);
  }
  EXPECT_GT(layered, 0) << "no candidate is layered";
}

// Within the bound; a mask in use is not given up for a newcomer (that one is drawn from the
// scratch buffer), one unused for long enough is, and its line's draws stay exact either way.
TEST_F(LineMaskTest, KeptMasksStayWithinTheBoundAndGoOnlyWhenIdle) {
  const TFont font = Yellow(-27);
  SetLineMaskBound(0); // start empty
  Draw(font, {Texts[0]}, 1, 1);
  SetLineMaskBound(std::size_t(1) << 20);
  Draw(font, {Texts[0]}, 1, 1);
  ASSERT_EQ(LineMaskCount(), 1u);
  const std::size_t one = LineMaskBytes();
  SetLineMaskBound(3 * one); // room for about three captions' masks
  SetLineMaskIdleDraws(std::uint64_t(1) << 40);
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(SameImage(Draw(font, Texts, 1, 1), Draw(font, Texts, 1, 1, true))) << round;
    EXPECT_LE(LineMaskBytes(), LineMaskBound());
    EXPECT_GE(LineMaskCount(), 2u);
    EXPECT_LE(LineMaskCount(), 3u);
  }
  // Idle at once: each newcomer takes the place of the first kept.
  SetLineMaskIdleDraws(0);
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(SameImage(Draw(font, Texts, 1, 1), Draw(font, Texts, 1, 1, true))) << round;
    EXPECT_LE(LineMaskBytes(), LineMaskBound());
    EXPECT_GE(LineMaskCount(), 2u);
  }
}

// A draw clipped to a part of a line puts together only the part of a scratch mask that it reads;
// whatever the clip (a column, a band of rows, a pixel, an edge that leaves less than a group of
// eight), and whatever earlier lines left in the scratch buffer, the pixels are the toolkit's
// within the clip, and the rest of the picture stays as it was.
TEST_F(LineMaskTest, ClippedDrawsGiveTheToolkitsPixelsWithinTheClip) {
  const TFont font = Yellow(-27);
  std::vector<std::string> texts = Texts;
  texts.push_back("Av Ty Vo fjord"); // glyphs that share pixels: not from a partial mask
  const QRect clips[] = {QRect(40, 0, 8, 225),  QRect(0, 14, 300, 4),  QRect(150, 30, 150, 195),
                         QRect(0, 0, 300, 225), QRect(63, 52, 9, 148), QRect(12, 12, 1, 1),
                         QRect(100, 0, 0, 225), QRect(147, 95, 13, 3)};
  std::vector<QPoint> places;
  for (std::size_t i = 0; i < texts.size(); ++i)
    places.push_back(QPoint(10 + int(i % 2) * 140, 10 + int(i) * 20));
  for (const std::size_t bound : {std::size_t(0), std::size_t(1) << 20}) {
    SetLineMaskBound(bound);
    for (const QRect& clip : clips) {
      QImage expected = DetailedPicture(300, 225);
      ReferenceAt(expected, font, texts, places, QPoint(1, 1), clip);
      const std::unique_ptr<TBitmap> bitmap = Picture(font);
      TCanvas* c = bitmap->Canvas();
      c->TextOutTwice(places[0].x() + 1, places[0].y() + 1, clBlack, places[0].x(), places[0].y(),
                      "Wide");
      bitmap->Pixels() = DetailedPicture(300, 225); // the scratch buffer holds that line's mask
      DrawAt(c, texts, places, QPoint(1, 1), clip);
      EXPECT_TRUE(SameImage(bitmap->Pixels(), expected))
          << "clip " << clip.x() << "," << clip.y() << " " << clip.width() << "x" << clip.height()
          << ", bound " << bound;
    }
  }
}

// A scratch mask is put together from each glyph's rows widened to 16 or 32 bytes, eight rows at a
// time, and from its own rows when it is wider or a clip cuts off its top: at every size from small
// to the largest blended, with lines cut by every edge of the picture (and one a clip cuts
// across), the pixels are the toolkit's, and glyphs of each kind were drawn.
TEST_F(LineMaskTest, ScratchMasksOfEverySizeAndAtThePicturesEdgesGiveTheToolkitsPixels) {
  const std::vector<std::string> texts = {"Harbour wall", "WWM mm wide", "quiet jig",
                                          "Old mill",     "North gate",  "Tall pines"};
  const std::vector<QPoint> places = {{10, 10},  {-20, 60}, {230, 100},
                                      {120, -9}, {60, 212}, {250, 219}};
  std::set<int> wides;
  SetLineMaskBound(0);
  for (const int height : {-9, -13, -19, -27, -40, -LargestBlendedPixelSize()}) {
    const TFont font = Yellow(height);
    for (const std::string& text : texts)
      if (const TLaidOutText* line = font.LaidOut(text); line && line->Disjoint)
        for (std::uint32_t k = 0; k < line->GlyphCount; ++k)
          wides.insert(line->Owner->Mask(line->Glyphs()[k].Mask).Wide);
    for (const QRect& clip : {QRect(0, 0, 300, 225), QRect(0, 75, 300, 150)}) {
      QImage expected = DetailedPicture(300, 225);
      ReferenceAt(expected, font, texts, places, QPoint(2, 2), clip);
      const std::unique_ptr<TBitmap> bitmap = Picture(font);
      DrawAt(bitmap->Canvas(), texts, places, QPoint(2, 2), clip);
      EXPECT_TRUE(SameImage(bitmap->Pixels(), expected))
          << "height " << height << ", clip from row " << clip.top();
    }
  }
  EXPECT_EQ(wides, (std::set<int>{0, 16, 32}));
}

// A font that goes takes its lines with it, and the store gives up their masks.
TEST_F(LineMaskTest, LinesThatGoGiveUpTheirMasks) {
  const std::size_t count = LineMaskCount();
  {
    const TFont font = Yellow(-23);
    Draw(font, Texts, 1, 1);
    EXPECT_EQ(LineMaskCount(), count + Texts.size());
  }
  EXPECT_EQ(LineMaskCount(), count);
  SetLineMaskBound(0);
  EXPECT_EQ(LineMaskBytes(), 0u);
}

} // namespace
