/*
 * Builds expected pictures directly in QImage pixels. RenderPicture copies the snapshot, writes
 * the captions through PaintCaptionText and PaintText, then flips the handle pixels. Outlines and
 * handles both go through FlipPixels, so drawing the same one twice restores the picture, and both
 * need an image with 32-bit pixels.
 */
#include "ReferencePainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstring>
#include <sstream>

// TColor keeps red in its low byte, QRgb in bits 16 to 23: 0x0000FF becomes 0xFFFF0000, with alpha
// opaque.
QRgb RefRgb(TColor color) {
  return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

namespace {
QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Flips the given bits of every pixel of [l, r) x [t, b) clipped to the image for which `covered`
// holds.
template <class Covered>
void FlipPixels(QImage& image, int l, int t, int r, int b, QRgb bits, Covered covered) {
  const int x0 = std::max(l, 0), x1 = std::min(r, image.width());
  const int y0 = std::max(t, 0), y1 = std::min(b, image.height());
  for (int y = y0; y < y1; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = x0; x < x1; ++x)
      if (covered(x, y)) row[x] ^= bits;
  }
}
} // namespace

void XorOutline(QImage& image, TPoint a, TPoint b, int penWidth, TColor color) {
  const int l = std::min(a.X, b.X), r = std::max(a.X, b.X);
  const int t = std::min(a.Y, b.Y), btm = std::max(a.Y, b.Y);
  const int w = penWidth;
  // One test covers all four sides, so a corner is not flipped twice and lost. The mask leaves the
  // alpha byte alone.
  FlipPixels(image, l, t, r, btm, RefRgb(color) & 0xFFFFFF,
             [&](int x, int y) { return x < l + w || x >= r - w || y < t + w || y >= btm - w; });
}

void NotXorHandle(QImage& image, TPoint c, TColor hot, int halfSide) {
  const int s = halfSide;
  // Not-xor with a colour equals xor with its inverse: hot 0x808080 flips the bits 0x7F7F7F. With
  // halfSide 4 the columns run from c.X - 4 to c.X + 3.
  FlipPixels(image, c.X - s, c.Y - s, c.X + s, c.Y + s, ~RefRgb(hot) & 0xFFFFFF,
             [](int, int) { return true; });
}

// Where two handles of a small box overlap, the second flip undoes the first.
void NotXorHandles(QImage& image, TPoint p0, TPoint p1, TColor hot, int halfSide) {
  NotXorHandle(image, p0, hot, halfSide);
  NotXorHandle(image, p1, hot, halfSide);
  NotXorHandle(image, Point(p1.X, p0.Y), hot, halfSide);
  NotXorHandle(image, Point(p0.X, p1.Y), hot, halfSide);
}

void PaintText(QImage& image, const TFont& font, TColor color, int x, int y,
               const std::string& text) {
  if (text.empty()) return;
  QPainter p(&image);
  p.setFont(font.QtFont());
  p.setPen(QColor::fromRgb(RefRgb(color)));
  // drawText takes the baseline, so the ascent turns the top edge y into it.
  p.drawText(QPoint(x, y + p.fontMetrics().ascent()), Latin1(text));
}

void PaintCaptionText(QImage& image, const TRefCaption& caption, const TRefSettings& settings) {
  const TPoint p0 = caption.P0;
  if (settings.ShadowOn)
    PaintText(image, caption.Font, settings.ShadowColor, p0.X + 1, p0.Y + 1, caption.Text);
  PaintText(image, caption.Font, caption.Font.Color(), p0.X, p0.Y, caption.Text);
}

QImage RenderPicture(const QImage& snapshot, const std::vector<TRefCaption>& captions,
                     const TRefSettings& settings) {
  QImage picture = snapshot.copy();
  for (auto it = captions.rbegin(); it != captions.rend(); ++it)
    PaintCaptionText(picture, *it, settings);
  // Needs its own pass: text painted after the flips would cover them.
  for (auto it = captions.rbegin(); it != captions.rend(); ++it)
    if (it->Selected) NotXorHandles(picture, it->P0, it->P1, settings.HotColor);
  return picture;
}

int RefTextWidth(const TFont& font, const std::string& text) {
  return QFontMetrics(font.QtFont()).horizontalAdvance(Latin1(text));
}

int RefTextHeight(const TFont& font) {
  return QFontMetrics(font.QtFont()).height();
}
