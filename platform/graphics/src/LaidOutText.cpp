#include "LaidOutText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace Scribolant::Internal {

#endif

namespace {
bool CacheOn = true;

// A font keeps at most this many glyph masks (a few hundred bytes each); past it, new lines are
// drawn by the toolkit.
constexpr std::size_t MasksKept = 8192;

// x * a / 255 per 8-bit channel, rounded as the toolkit's raster engine rounds it.
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = (x & 0xff00ffu) * a;
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return x | t;
}

// The raster engine's blend of an opaque colour at a coverage: colour * a + pixel * (255 - a),
// each product rounded on its own. Exact at 0 and 255 too, so no case needs a branch.
inline std::uint32_t Blend(std::uint32_t pixel, std::uint32_t color, std::uint32_t a) {
  return ByteMul(color, a) + ByteMul(pixel, 255 - a);
}

#if defined(__SSE2__)
// The same for eight 16-bit channels.
inline __m128i ByteMul16(__m128i x, __m128i a) {
  __m128i t = _mm_mullo_epi16(x, a);
  t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_set1_epi16(0x80)), 8);
}
#endif

void BlendRow(std::uint32_t* dst, const std::uint8_t* coverage, int n, std::uint32_t color) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero);
  for (; i + 4 <= n; i += 4) {
    std::int32_t four;
    std::memcpy(&four, coverage + i, 4);
    if (four == 0) continue;
    __m128i a = _mm_cvtsi32_si128(four);
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a); // each coverage once per channel
    const __m128i alo = _mm_unpacklo_epi8(a, zero), ahi = _mm_unpackhi_epi8(a, zero);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
    const __m128i rlo = _mm_add_epi16(ByteMul16(c, alo), ByteMul16(dlo, _mm_sub_epi16(full, alo)));
    const __m128i rhi = _mm_add_epi16(ByteMul16(c, ahi), ByteMul16(dhi, _mm_sub_epi16(full, ahi)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(rlo, rhi));
  }
#endif
  for (; i < n; ++i)
    if (coverage[i]) dst[i] = Blend(dst[i], color, coverage[i]);
}

// A picture with every channel varying, for checking a line's masks against the toolkit.
QImage CheckPicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x)
      row[x] = qRgb((x * 7 + y * 13) & 255, (x * 3 + y * 29) & 255, (x ^ (y * 5)) & 255);
  }
  return image;
}
} // namespace

void SetTextLayoutCache(bool on) {
  CacheOn = on;
}
bool TextLayoutCache() {
  return CacheOn;
}

const TGlyphMask* TGlyphMasks::Find(const QRawFont& font, quint32 glyph, QPointF position) {
  // The toolkit blends a glyph at whole pixels plus a fraction, in 64ths of a pixel: the mask
  // depends on the fraction only.
  const int fx = int(std::lround((position.x() - std::floor(position.x())) * 64));
  const int fy = int(std::lround((position.y() - std::floor(position.y())) * 64));
  std::size_t face = 0;
  while (face < FFonts.size() && !(FFonts[face] == font))
    ++face;
  if (face == FFonts.size()) FFonts.push_back(font);
  const std::uint64_t key =
      (std::uint64_t(face) << 48) | (std::uint64_t(fx) << 40) | (std::uint64_t(fy) << 32) | glyph;
  if (auto found = FMasks.find(key); found != FMasks.end()) return found->second.get();
  if (FMasks.size() >= MasksKept) return nullptr;

  // Let the toolkit draw the glyph alone, white on black, with room all round: the red channel is
  // then its coverage.
  std::unique_ptr<TGlyphMask> mask;
  const QRectF box = font.boundingRect(glyph);
  const int margin = 8 + int(std::ceil(font.pixelSize() / 4));
  const int ox = margin - int(std::floor(box.left())), oy = margin - int(std::floor(box.top()));
  const int w = int(std::ceil(box.width())) + 2 * margin;
  const int h = int(std::ceil(box.height())) + 2 * margin;
  if (w > 0 && h > 0 && w < 4096 && h < 4096) {
    QImage capture(w, h, QImage::Format_RGB32);
    capture.fill(0xff000000u);
    QGlyphRun one;
    one.setRawFont(font);
    one.setGlyphIndexes({glyph});
    one.setPositions({QPointF(fx / 64.0, fy / 64.0)});
    {
      QPainter p(&capture);
      p.setPen(Qt::white);
      p.drawGlyphRun(QPointF(ox, oy), one);
    }
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    bool grey = true;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(capture.constScanLine(y));
      for (int x = 0; x < w; ++x) {
        const QRgb px = row[x];
        if (qRed(px) != qGreen(px) || qGreen(px) != qBlue(px)) grey = false;
        if (qRed(px) == 0) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
    const bool inside = x1 < 0 || (x0 > 0 && y0 > 0 && x1 < w - 1 && y1 < h - 1);
    if (grey && inside) {
      mask = std::make_unique<TGlyphMask>();
      if (x1 >= 0) {
        mask->Left = x0 - ox;
        mask->Top = y0 - oy;
        mask->Width = x1 - x0 + 1;
        mask->Height = y1 - y0 + 1;
        mask->Coverage.reserve(std::size_t(mask->Width * mask->Height));
        for (int y = y0; y <= y1; ++y) {
          const auto* row = reinterpret_cast<const QRgb*>(capture.constScanLine(y));
          for (int x = x0; x <= x1; ++x)
            mask->Coverage.push_back(std::uint8_t(qRed(row[x])));
        }
      }
    }
  }
  return FMasks.emplace(key, std::move(mask)).first->second.get();
}

TLaidOutText LayOut(const QFont& font, const QString& text, TGlyphMasks& masks) {
  TLaidOutText laid;
  const QFontMetrics metrics(font);
  laid.Width = metrics.horizontalAdvance(text);
  // Decorations are not glyphs: a line with them is left to the toolkit.
  if (font.underline() || font.strikeOut() || font.overline()) return laid;

  QTextLayout layout(text, font);
  layout.setCacheEnabled(false);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return laid;
  // Glyph positions come from the line's top; ours are from its baseline.
  const qreal baseline = line.ascent();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont face = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      const QPointF at(positions[i].x(), positions[i].y() - baseline);
      const TGlyphMask* mask = masks.Find(face, glyphs[i], at);
      if (!mask) return TLaidOutText{false, {}, laid.Width};
      if (mask->Width > 0)
        laid.Glyphs.push_back(
            {mask, int(std::floor(at.x())) + mask->Left, int(std::floor(at.y())) + mask->Top});
    }
  }

  // Check once, on a picture with every channel varying, that blending the masks gives what
  // QPainter::drawText gives for this text (a layout can differ from it: a soft hyphen at the end
  // of a line shows in a layout, not in drawText). If not, the toolkit draws this text.
  const int pad = metrics.height() + 4;
  const int w = std::max(1, laid.Width) + 2 * pad, h = metrics.height() + 2 * pad;
  if (w >= 16384) return TLaidOutText{false, {}, laid.Width};
  QImage toolkit = CheckPicture(w, h), ours = toolkit;
  const QRgb color = qRgb(201, 117, 38);
  {
    QPainter p(&toolkit);
    p.setFont(font);
    p.setPen(QColor(color));
    p.drawText(QPoint(pad, pad + p.fontMetrics().ascent()), text);
  }
  laid.Blended = true;
  BlendGlyphs(ours, pad, pad + metrics.ascent(), laid, color);
  if (ours != toolkit) return TLaidOutText{false, {}, laid.Width};
  laid.Glyphs.shrink_to_fit();
  return laid;
}

void BlendGlyphs(QImage& image, int x, int y, const TLaidOutText& text, QRgb color) {
  const int iw = image.width(), ih = image.height();
  if (iw == 0 || ih == 0) return;
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const std::uint32_t c = color | 0xff000000u;
  for (const TPlacedGlyph& g : text.Glyphs) {
    const TGlyphMask& m = *g.Mask;
    const int left = x + g.X, top = y + g.Y;
    const int c0 = std::max(0, -left), c1 = std::min(m.Width, iw - left);
    const int r0 = std::max(0, -top), r1 = std::min(m.Height, ih - top);
    if (c0 >= c1 || r0 >= r1) continue;
    for (int r = r0; r < r1; ++r) {
      auto* dst = reinterpret_cast<std::uint32_t*>(bits + stride * (top + r)) + left + c0;
      BlendRow(dst, m.Coverage.data() + std::size_t(r * m.Width + c0), c1 - c0, c);
    }
  }
}

} // namespace Scribolant::Internal
