#include <Scribolant/Canvas.h>

#include "LaidOutText.h"
#include "QtBridge.h"
#include <Scribolant/Bitmap.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <utility>

using namespace Scribolant::Internal;

namespace {
constexpr QRgb RgbMask = 0x00FFFFFF;

// One covered band of a rectangle, clipped to the surface, combined pixel by pixel.
void CombineBand(QImage& image, QRect band, TPenMode mode, QRgb rgb) {
  band = band.intersected(image.rect());
  if (band.isEmpty()) return;
  const int x0 = band.left(), n = band.width();
  // One detach check for the whole band, not one per row.
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (int y = band.top(); y <= band.bottom(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(bits + stride * y) + x0;
    switch (mode) {
    case pmCopy:
      std::fill(row, row + n, rgb | 0xFF000000u);
      break;
    case pmXor:
      for (int i = 0; i < n; ++i)
        row[i] ^= rgb & RgbMask;
      break;
    case pmNotXor:
      for (int i = 0; i < n; ++i)
        row[i] ^= ~rgb & RgbMask;
      break;
    }
  }
}
} // namespace

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() {
  Flush();
}

void TCanvas::BindSurface(QImage* surface, std::function<void(const TRect&)> changed) {
  Flush();
  FSurface = surface;
  FChanged = std::move(changed);
}

void TCanvas::Flush() {
  if (FPainter) {
    FPainter->end();
    FPainter.reset();
  }
}

QPainter* TCanvas::Painter() {
  if (!FPainter) {
    FPainter = std::make_unique<QPainter>(FSurface);
    FPainter->setRenderHint(QPainter::Antialiasing, false);
  }
  return FPainter.get();
}

void TCanvas::Changed(long long left, long long top, long long right, long long bottom) {
  if (!FChanged || !FSurface) return;
  left = std::max(left, 0LL);
  top = std::max(top, 0LL);
  right = std::min(right, static_cast<long long>(FSurface->width()));
  bottom = std::min(bottom, static_cast<long long>(FSurface->height()));
  if (left >= right || top >= bottom) return;
  FChanged(Rect(int(left), int(top), int(right), int(bottom)));
}

void TCanvas::Changed() {
  if (FSurface) Changed(0, 0, FSurface->width(), FSurface->height());
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom || !FSurface) return;
  Flush();
  QImage& image = *FSurface;
  const TPenMode mode = FPen.Mode();
  const int w = right - left, h = bottom - top;
  int pw = FPen.Style() == psClear ? 0 : FPen.Width();
  const QRgb pen = ToQRgb(FPen.Color());
  if (pw > 0 && (2 * pw >= w || 2 * pw >= h)) {
    // The border covers everything.
    CombineBand(image, QRect(left, top, w, h), mode, pen);
  } else {
    if (pw > 0) {
      CombineBand(image, QRect(left, top, w, pw), mode, pen);                     // top
      CombineBand(image, QRect(left, bottom - pw, w, pw), mode, pen);             // bottom
      CombineBand(image, QRect(left, top + pw, pw, h - 2 * pw), mode, pen);       // left
      CombineBand(image, QRect(right - pw, top + pw, pw, h - 2 * pw), mode, pen); // right
    }
    if (FBrush.Style() != bsClear)
      CombineBand(image, QRect(left + pw, top + pw, w - 2 * pw, h - 2 * pw), mode,
                  ToQRgb(FBrush.Color()));
  }
  Changed(left, top, right, bottom);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!FSurface || text.empty()) return;
  if (TextLayoutCache() && FSurface->format() == QImage::Format_RGB32) {
    // The font keeps the text laid out from the last time, with the masks of its glyphs: blending
    // them gives the pixels that drawText gives (checked when the text was laid out). A text that
    // the font does not keep, or cannot blend, is drawn by drawText.
    const TLaidOutText* laid = FFont.LaidOut(text);
    if (laid && laid->Blended) {
      Flush();
      if (FBrush.Style() != bsClear)
        CombineBand(*FSurface, QRect(x, y, laid->Width, FFont.LineHeight()), pmCopy,
                    ToQRgb(FBrush.Color()));
      BlendGlyphs(*FSurface, x, y + FFont.Ascent(), *laid, ToQRgb(FFont.Color()));
      const long long h = FFont.LineHeight();
      Changed(x - h, y - h / 2, x + laid->Width + h, y + h + h / 2); // room for overhanging ink
      return;
    }
  }
  QPainter* p = Painter();
  p->setFont(FFont.QtFont());
  const QFontMetrics m = p->fontMetrics();
  const QString s = ToQString(text);
  if (FBrush.Style() != bsClear)
    p->fillRect(QRect(x, y, m.horizontalAdvance(s), m.height()), ToQColor(FBrush.Color()));
  p->setPen(ToQColor(FFont.Color()));
  p->drawText(QPoint(x, y + m.ascent()), s);
  // The ink may overhang the text's box: a line height sideways, half of one up and down. No
  // character is wider than the widest.
  const long long h = m.height();
  Changed(x - h, y - h / 2, x + static_cast<long long>(s.size()) * m.maxWidth() + h, y + h + h / 2);
}

int TCanvas::TextWidth(const std::string& text) {
  if (TextLayoutCache())
    if (const TLaidOutText* laid = FFont.LaidOut(text)) return laid->Width;
  const QString s = ToQString(text);
  if (FSurface) return QFontMetrics(FFont.QtFont(), FSurface).horizontalAdvance(s);
  return QFontMetrics(FFont.QtFont()).horizontalAdvance(s);
}

int TCanvas::TextHeight(const std::string&) {
  if (TextLayoutCache()) return FFont.LineHeight();
  if (FSurface) return QFontMetrics(FFont.QtFont(), FSurface).height();
  return QFontMetrics(FFont.QtFont()).height();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
  if (!FSurface || !source || !source->FSurface) return;
  const QRect d = ToQRect(dest).normalized(), s = ToQRect(sourceRect).normalized();
  if (d.isEmpty() || s.isEmpty()) return;
  if (d.size() != s.size() || source == this) {
    // Stretching, or a copy within one surface: the toolkit resamples (nearest pixel) from a
    // stable copy of the source.
    const QImage from = source == this ? FSurface->copy(s) : QImage(*source->FSurface);
    QPainter* p = Painter();
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(d, from, source == this ? from.rect() : s);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Changed(d.left(), d.top(), d.left() + static_cast<long long>(d.width()),
            d.top() + static_cast<long long>(d.height()));
    return;
  }
  // Same size: a plain block copy of the rows, clipped to both surfaces.
  Flush();
  const QImage& from = *source->FSurface;
  QRect sr = s.intersected(from.rect());
  QRect dr = sr.translated(d.topLeft() - s.topLeft()).intersected(FSurface->rect());
  sr = dr.translated(s.topLeft() - d.topLeft());
  if (dr.isEmpty()) return;
  const std::size_t bytes = std::size_t(dr.width()) * 4;
  const bool opaque =
      FSurface->format() == QImage::Format_RGB32 || from.format() == FSurface->format();
  // The rows' addresses from one detach check each, not one per row.
  const uchar* const fromBits = from.constBits();
  uchar* const toBits = FSurface->bits();
  const qsizetype fromStride = from.bytesPerLine(), toStride = FSurface->bytesPerLine();
  if (opaque && fromStride == toStride && qsizetype(bytes) == toStride) {
    // Whole rows on both sides: one copy.
    std::memcpy(toBits + toStride * dr.top(), fromBits + fromStride * sr.top(),
                std::size_t(toStride) * std::size_t(dr.height()));
    Changed(dr.left(), dr.top(), dr.right() + 1, dr.bottom() + 1);
    return;
  }
  for (int row = 0; row < dr.height(); ++row) {
    const QRgb* src =
        reinterpret_cast<const QRgb*>(fromBits + fromStride * (sr.top() + row)) + sr.left();
    QRgb* dst = reinterpret_cast<QRgb*>(toBits + toStride * (dr.top() + row)) + dr.left();
    if (opaque) {
      std::memcpy(dst, src, bytes);
    } else {
      for (int i = 0; i < dr.width(); ++i)
        dst[i] = src[i] | 0xFF000000u;
    }
  }
  Changed(dr.left(), dr.top(), dr.right() + 1, dr.bottom() + 1);
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
  if (!bitmap || bitmap->Empty()) return;
  const int w = bitmap->Width(), h = bitmap->Height();
  CopyRect(Rect(x, y, x + w, y + h), bitmap->Canvas(), Rect(0, 0, w, h));
}

TColor TCanvas::Pixels(int x, int y) {
  if (!FSurface || !FSurface->rect().contains(x, y)) return -1;
  return FromQRgb(FSurface->pixel(x, y));
}
