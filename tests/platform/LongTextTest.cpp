// Texts far longer than a caption: measured without overflow, and drawn as the whole text would be
// drawn though only the part that can reach the picture is.
#include "DetailedPicture.h"
#include "ImageCompare.h"
#include "QtBridge.h"
#include <Scribolant/Bitmap.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <climits>
#include <gtest/gtest.h>
#include <string>

using namespace Scribolant::Internal;

namespace {
TFont Arial(int height) {
  TFont f;
  f.SetName("Arial");
  f.SetHeight(height);
  f.SetColor(clYellow);
  return f;
}

std::string Repeated(const std::string& piece, std::size_t length) {
  std::string text;
  text.reserve(length + piece.size());
  while (text.size() < length)
    text += piece;
  text.resize(length);
  return text;
}

TEST(LongTextTest, AWholeTextDrawnIsWhatTheToolkitDrawsOfIt) {
  // About 2.5 million pixels wide, within what the toolkit draws right; kerned pairs and a
  // ligature at every distance from the pieces' edges.
  const std::string text = Repeated("Scribolant AV fi To. ", 200000);
  const QImage before = DetailedPicture(300, 60);
  const TFont font = Arial(-27);
  struct TCase {
    int x, y;
    TBrushStyle brush;
  };
  const TCase cases[] = {{10, 5, bsClear},        {-3, 20, bsSolid},      {-50001, 5, bsClear},
                         {-1234567, 10, bsSolid}, {-2400000, 5, bsSolid}, {280, -10, bsClear}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
    TBitmap bitmap;
    bitmap.SetSize(300, 60);
    bitmap.Pixels() = before.copy();
    TCanvas* c = bitmap.Canvas();
    c->SetFont(&font);
    c->Brush()->SetStyle(k.brush);
    c->Brush()->SetColor(clRed);
    c->TextOut(k.x, k.y, text);
    QImage expected = before.copy();
    {
      QPainter p(&expected);
      const QString s = ToQString(text);
      if (k.brush == bsSolid)
        p.fillRect(
            QRect(k.x, k.y, QFontMetrics(font.QtFont()).horizontalAdvance(s), font.LineHeight()),
            Qt::red);
      p.setFont(font.QtFont());
      p.setPen(ToQColor(font.Color()));
      p.drawText(QPoint(k.x, k.y + font.Ascent()), s);
    }
    EXPECT_TRUE(SameImage(bitmap.Pixels(), expected));
  }
}

TEST(LongTextTest, TenMegabytesDrawTheirFirstPiecesAndMeasureWithoutOverflow) {
  const TFont font = Arial(-27);
  TBitmap bitmap;
  bitmap.SetSize(300, 60);
  bitmap.Pixels() = DetailedPicture(300, 60);
  TCanvas* c = bitmap.Canvas();
  c->SetFont(&font);
  c->Brush()->SetStyle(bsClear);
  const std::string text = Repeated("Scribolant AV fi To. ", 10000000);
  QImage expected = bitmap.Pixels().copy();
  {
    QPainter p(&expected);
    p.setFont(font.QtFont());
    p.setPen(ToQColor(font.Color()));
    p.drawText(QPoint(4, 7 + font.Ascent()), ToQString(text.substr(0, 8192)));
  }
  c->TextOut(4, 7, text);
  EXPECT_TRUE(SameImage(bitmap.Pixels(), expected));

  // Widths: the toolkit's own up to where it holds, then in proportion, then held to INT_MAX.
  const std::string kerned = Repeated("Scribolant AV fi To. ", 100000);
  EXPECT_EQ(c->TextWidth(kerned), QFontMetrics(font.QtFont()).horizontalAdvance(ToQString(kerned)));
  const std::string x100k(100000, 'x'), x10m(10000000, 'x');
  EXPECT_EQ(c->TextWidth(x10m), 100 * c->TextWidth(x100k));
  EXPECT_GT(c->TextWidth(x100k), 100000);
  const TFont huge = Arial(-8192);
  c->SetFont(&huge);
  EXPECT_EQ(c->TextWidth(std::string(1000000, 'x')), INT_MAX);
}
} // namespace
