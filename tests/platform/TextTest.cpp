// Text output and measuring, fonts, and the 8-bit text boundary.
#include "DetailedPicture.h"
#include "ImageCompare.h"
#include "LaidOutText.h"
#include "QtBridge.h"
#include <Scribolant/Bitmap.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace Scribolant::Internal;

namespace {
TFont Arial(int height, TColor color) {
  TFont f;
  f.SetName("Arial");
  f.SetHeight(height);
  f.SetColor(color);
  return f;
}

// What the text must look like: drawn by the toolkit alone, top-left corner at (x, y).
QImage Reference(QImage image, const TFont& font, int x, int y, const QString& text) {
  QPainter p(&image);
  p.setFont(font.QtFont());
  p.setPen(ToQColor(font.Color()));
  p.drawText(QPoint(x, y + QFontMetrics(font.QtFont(), &image).ascent()), text);
  return image;
}

TEST(TextTest, TextOutMatchesTheToolkitAndKeepsTheBackground) {
  const QImage before = DetailedPicture(200, 60);
  TBitmap bitmap;
  bitmap.SetSize(200, 60);
  bitmap.Pixels() = before.copy();
  TCanvas* c = bitmap.Canvas();
  const TFont font = Arial(-27, clYellow);
  c->SetFont(&font);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(10, 5, "Scribolant \xE9");
  EXPECT_TRUE(SameImage(bitmap.Pixels(),
                        Reference(before, font, 10, 5, QString::fromUtf8("Scribolant é"))));

  // Only pixels inside the measured box changed; the box is that of the drawn text.
  const QRect box(10, 5, c->TextWidth("Scribolant \xE9"), c->TextHeight("Scribolant \xE9"));
  const QImage& after = bitmap.Pixels();
  int changed = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if (after.pixel(x, y) != before.pixel(x, y)) {
        ++changed;
        EXPECT_TRUE(box.adjusted(-1, 0, 1, 0).contains(x, y)) << x << "," << y;
      }
  EXPECT_GT(changed, 100);
}

// The measured box holds what TextOut draws, for every byte value alone and in a few mixed texts
// (U+009C once cut the toolkit's measure short while the whole text was drawn), in a few faces,
// with the kept lines and without. Glyphs may stand out of their advance by a pixel or two (a
// bearing, an accent over a capital).
TEST(TextTest, TheBoxHoldsEverythingDrawnForEveryByte) {
  std::vector<std::string> texts;
  for (int ch = 0; ch < 256; ++ch)
    texts.push_back(std::string(1, char(ch)));
  texts.push_back("AB\x9C"
                  "CD");
  texts.push_back("\x9C\x9C\x9CWide after the separators");
  texts.push_back("Scribolant\x9C");
  texts.push_back(std::string("nul\0inside", 11) + "\x9C\xAD\xA0\x85 end");
  constexpr int margin = 2;
  for (bool cached : {true, false}) {
    for (const char* face : {"Arial", "Courier New", "Sans Serif"}) {
      SetTextLayoutCache(cached);
      TFont font = Arial(-27, clWhite);
      font.SetName(face);
      TBitmap bitmap;
      bitmap.SetSize(900, 60);
      TCanvas* c = bitmap.Canvas();
      c->SetFont(&font);
      c->Brush()->SetStyle(bsClear);
      for (const std::string& text : texts) {
        bitmap.Pixels().fill(Qt::black);
        c->TextOut(20, 10, text);
        c->Flush();
        const int w = c->TextWidth(text), h = c->TextHeight(text);
        const QImage& img = bitmap.Pixels();
        int right = -1;
        for (int y = 0; y < img.height(); ++y) {
          for (int x = 0; x < img.width(); ++x) {
            if (img.pixel(x, y) != 0xff000000u) {
              right = std::max(right, x - 20);
              ASSERT_TRUE(
                  QRect(20 - margin, 10 - margin, w + 2 * margin, h + 2 * margin).contains(x, y))
                  << face << (cached ? " cached" : "") << " byte " << int(std::uint8_t(text[0]))
                  << " of " << text.size() << ": drawn at (" << x - 20 << "," << y - 10 << "), box "
                  << w << " x " << h;
            }
          }
        }
        if (text.size() > 1) {
          EXPECT_GT(right, w - 16) << face << " " << text;
        }
      }
    }
  }
  SetTextLayoutCache(true);
}

TEST(TextTest, SolidBrushFillsTheTextBoxFirst) {
  TBitmap bitmap;
  bitmap.SetSize(120, 40);
  bitmap.Pixels() = DetailedPicture(120, 40);
  TCanvas* c = bitmap.Canvas();
  const TFont font = Arial(-12, clBlack);
  c->SetFont(&font);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clAqua);
  c->TextOut(4, 6, "ii");
  const int w = c->TextWidth("ii"), h = c->TextHeight("ii");
  const QImage& img = bitmap.Pixels();
  EXPECT_EQ(img.pixel(4, 6), ToQRgb(clAqua)); // corner of the box: background
  EXPECT_EQ(img.pixel(4 + w - 1, 6 + h - 1), ToQRgb(clAqua));
  EXPECT_NE(img.pixel(4 + w, 6), ToQRgb(clAqua)); // just outside: untouched
}

TEST(TextTest, MeasuringAgreesWithTheToolkitOnAndOffASurface) {
  const TFont font = Arial(-27, clBlack);
  TBitmap bitmap;
  bitmap.SetSize(10, 10);
  TCanvas offSurface;
  for (TCanvas* c : {bitmap.Canvas(), &offSurface}) {
    c->SetFont(&font);
    const QFontMetrics m(font.QtFont());
    EXPECT_EQ(c->TextWidth("Write text on TImage!"),
              m.horizontalAdvance(QStringLiteral("Write text on TImage!")));
    EXPECT_EQ(c->TextHeight("Write"), m.height());
    EXPECT_EQ(c->TextWidth(""), 0);
    EXPECT_GT(c->TextHeight(""), 0) << "an empty text still has the line's height";
  }
}

TEST(TextTest, FontSizeAndHeight) {
  struct {
    int size, height;
  } table[] = {{8, -11}, {9, -12}, {14, -19}, {20, -27}, {22, -29}, {40, -53}};
  for (auto [size, height] : table) {
    TFont f;
    f.SetSize(size);
    EXPECT_EQ(f.Height(), height) << size;
    EXPECT_EQ(f.Size(), size) << height;
    EXPECT_EQ(f.QtFont().pixelSize(), -height);
  }
  TFont cell;
  cell.SetHeight(30); // a positive height is the whole cell
  EXPECT_NEAR(QFontMetrics(cell.QtFont()).height(), 30, 1);
}

TEST(TextTest, DefaultsAndAssign) {
  TPen pen;
  EXPECT_EQ(pen.Color(), clBlack);
  EXPECT_EQ(pen.Style(), psSolid);
  EXPECT_EQ(pen.Width(), 1);
  EXPECT_EQ(pen.Mode(), pmCopy);
  TBrush brush;
  EXPECT_EQ(brush.Color(), clWhite);
  EXPECT_EQ(brush.Style(), bsSolid);
  TFont font;
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Color(), clBlack);

  TFont other = Arial(-27, clYellow);
  other.SetStyle({fsBold});
  other.SetCharset(ANSI_CHARSET);
  font.Assign(other);
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(font.Height(), -27);
  EXPECT_EQ(font.Color(), clYellow);
  EXPECT_TRUE(font.Style().Contains(fsBold));
  EXPECT_EQ(font.Charset(), ANSI_CHARSET);
  EXPECT_TRUE(font.QtFont().bold());
  // Assigned again from a font that shares its toolkit side: the colour and character set
  // still come across.
  TFont same = font;
  same.SetColor(clRed);
  same.SetCharset(DEFAULT_CHARSET);
  font.Assign(same);
  EXPECT_EQ(font.Color(), clRed);
  EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(font.Name(), "Arial");
  other.SetHeight(-12); // the copy is independent
  EXPECT_EQ(font.QtFont().pixelSize(), 27);
  font.Assign(other);
  EXPECT_EQ(font.Height(), -12);
  EXPECT_EQ(font.Color(), clYellow);
  EXPECT_EQ(font.QtFont().pixelSize(), 12);
}

TEST(TextTest, FontsAreEqualWhenEveryAttributeIs) {
  const TFont base = Arial(-27, clYellow);
  const struct {
    const char* what;
    std::function<void(TFont&)> change;
    bool equal;
  } table[] = {
      {"a copy", [](TFont&) {}, true},
      {"made apart", [](TFont& f) { f = Arial(-27, clYellow); }, true},
      {"changed and changed back", [](TFont& f) { f.SetHeight(-12), f.SetHeight(-27); }, true},
      {"name", [](TFont& f) { f.SetName("DejaVu Serif"); }, false},
      {"height", [](TFont& f) { f.SetHeight(-26); }, false},
      {"size", [](TFont& f) { f.SetSize(21); }, false},
      {"style", [](TFont& f) { f.SetStyle({fsItalic}); }, false},
      {"colour", [](TFont& f) { f.SetColor(clRed); }, false},
      {"character set", [](TFont& f) { f.SetCharset(ANSI_CHARSET); }, false},
  };
  for (const auto& row : table) {
    TFont f = base;
    row.change(f);
    EXPECT_EQ(f == base, row.equal) << row.what;
    EXPECT_EQ(base == f, row.equal) << row.what;
  }
  // A copy keeps the attributes it was made with when the original changes.
  TFont original = base;
  const TFont copy = original;
  original.SetName("DejaVu Serif");
  EXPECT_EQ(copy.Name(), "Arial");
  EXPECT_FALSE(copy == original);
  // A font moved from is the default one, in its colour, and still draws.
  TFont from = base;
  const TFont to = std::move(from);
  EXPECT_TRUE(to == base);
  TFont fresh;
  fresh.SetColor(clYellow);
  EXPECT_TRUE(from == fresh);
  EXPECT_GT(from.LineHeight(), 0);
  EXPECT_EQ(from.QtFont().pixelSize(), 11);
}

TEST(TextTest, TextFromTheToolkitIsLatin1) {
  EXPECT_EQ(FromQString(QString::fromUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z")), "a\xE9??z");
  EXPECT_EQ(ToQString("\xE9\xFF"), QString::fromUtf8("\xC3\xA9\xC3\xBF"));
}
} // namespace
