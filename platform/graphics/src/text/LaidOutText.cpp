#include "LaidOutText.h"

#include "LineMask.h"
#include "TextBlend.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <optional>

namespace Scribolant::Internal {

namespace {
std::atomic<bool> CacheOn{true};

// The process-wide account of kept lines and masks, the lines in the order of their last use.
struct TAccount {
  std::size_t Bytes = 0;
  std::size_t Bound = std::size_t(64) << 20;
  std::size_t Lines = 0, Masks = 0;
  // How many lines have been dropped, up to Saturated: a line's address with this count is
  // the line while the count stays the same (LineMark). Past Saturated no mark is good any more.
  std::uint32_t Dropped = 0;
  TLaidOutText* Newest = nullptr;
  TLaidOutText* Oldest = nullptr;
};
TAccount Account;
TTextOutCounts Counts;
constexpr std::uint32_t Saturated = std::numeric_limits<std::uint32_t>::max();

void CountDropped() {
  if (Account.Dropped != Saturated) ++Account.Dropped;
}

// The mark of an address at a count of dropped lines: the count mixed with the address, so that an
// address handed back with another's mark (or any made-up pair) is told apart.
std::uint32_t Sealed(const void* line, std::uint32_t dropped) {
  const auto a = std::uint64_t(reinterpret_cast<std::uintptr_t>(line));
  return dropped ^ std::uint32_t(((a >> 3) * 0x9E3779B97F4A7C15ull) >> 32);
}

// Lines drawn twice in one pass: their ink at most this large, the two draws at most this far
// apart (so that the scratch mask of both stays small).
constexpr int MaxInkWidth = 4096, MaxInkHeight = 512, MaxTwiceOffset = 4;

// Longer texts are not kept: each is shaped, measured and drawn afresh (captions are far shorter).
constexpr std::size_t LongestKept = 1024;
// What an allocation costs beyond what was asked for, roughly, and an index entry of a mask.
constexpr std::size_t AllocationOverhead = 16;
constexpr std::size_t MaskIndexEntry = 48;
// At most this many glyphs without ink (spaces) are remembered per font, so as not to draw them
// again to find nothing.
constexpr std::size_t MaxInkless = 4096;

std::size_t MaskBytes(const TGlyphMask& m) {
  return sizeof(TGlyphMask) + m.Coverage.capacity() + m.WideRows.capacity() +
         (m.WideRows.capacity() ? 3 : 2) * AllocationOverhead + MaskIndexEntry;
}

void Unlink(TLaidOutText* line) {
  (line->Newer ? line->Newer->Older : Account.Newest) = line->Older;
  (line->Older ? line->Older->Newer : Account.Oldest) = line->Newer;
  line->Newer = line->Older = nullptr;
}

void LinkNewest(TLaidOutText* line) {
  line->Older = Account.Newest;
  line->Newer = nullptr;
  (Account.Newest ? Account.Newest->Newer : Account.Oldest) = line;
  Account.Newest = line;
}

// Drops the oldest lines not used since they were kept or last passed over, never `keep`, until
// the account is within its bound; a used line passed over goes to the newest end, unused.
void Trim(const TLaidOutText* keep) {
  while (Account.Bytes > Account.Bound && Account.Oldest) {
    TLaidOutText* oldest = Account.Oldest;
    if (oldest == keep || oldest->Used) {
      if (oldest == Account.Newest) return; // `keep` alone is left
      oldest->Used = false;
      Unlink(oldest);
      LinkNewest(oldest);
      continue;
    }
    oldest->Owner->Drop(oldest);
  }
}

std::uint32_t HashOf(std::string_view text) {
  const std::size_t h = std::hash<std::string_view>{}(text);
  return std::uint32_t(h ^ (h >> 32));
}

// Whether a one-line layout's advance (QTextLine::horizontalAdvance) is the text's DrawnWidth: both
// add up the advances of the same shaped glyphs, but a line adds a soft hyphen shown at its end,
// lays out controls as a line does, goes on past U+009C, where the toolkit's measure stops, and
// (in some versions of the toolkit) leaves out its trailing spaces. Texts of printable Latin-1
// characters other than the soft hyphen, ending in no space, have none of these.
bool AdvanceIsDrawnWidth(std::string_view text) {
  if (text.empty()) return false;
  for (const char ch : text) {
    const auto c = std::uint8_t(ch);
    if (c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD) return false;
  }
  return text.back() != ' ';
}

// A picture with every channel varying, for checking a line's masks against the toolkit. Its
// pixels repeat every 256 columns and rows, so it is copied from one kept tile of that size.
constexpr int CheckTile = 256;

const QImage& CheckTilePicture() {
  static const QImage tile = [] {
    QImage image(CheckTile, CheckTile, QImage::Format_RGB32);
    for (int y = 0; y < CheckTile; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < CheckTile; ++x)
        row[x] = qRgb((x * 7 + y * 13) & 255, (x * 3 + y * 29) & 255, (x ^ (y * 5)) & 255);
    }
    return image;
  }();
  return tile;
}

// Copies rows `from` to `from` + count of the check picture, columns 0 to w, onto rows top to
// top + count of the picture.
void FillCheck(QImage& picture, int w, int top, int count, int from) {
  const QImage& tile = CheckTilePicture();
  for (int y = 0; y < count; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(top + y));
    const auto* pattern = reinterpret_cast<const QRgb*>(tile.constScanLine((from + y) % CheckTile));
    for (int x = 0; x < w; x += CheckTile)
      std::memcpy(row + x, pattern, std::size_t(std::min(CheckTile, w - x)) * sizeof(QRgb));
  }
}

// The check picture, w by h.
QImage CheckPicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  FillCheck(image, w, 0, h, 0);
  return image;
}

// The two sides of a check are drawn on two kept pictures (guarded by the text cache's lock),
// as far as they fit in this many pixels; a larger check draws on pictures of its own. The
// toolkit's side holds the check picture, and is put back after each check.
constexpr qsizetype KeptCheckPixels = qsizetype(1) << 20;
QImage KeptCheck, KeptOurs;

// The top-left w by h of the kept picture, grown to hold it (with the check picture when
// `pattern`); null when that would be too large.
QImage KeptPicture(QImage& kept, int w, int h, bool pattern) {
  const int kw = std::max(w, kept.width()), kh = std::max(h, kept.height());
  if (qsizetype(kw) * kh > KeptCheckPixels || h <= 0) return {};
  if (kw > kept.width() || kh > kept.height())
    kept = pattern ? CheckPicture(kw, kh) : QImage(kw, kh, QImage::Format_RGB32);
  return QImage(kept.bits(), w, h, kept.bytesPerLine(), QImage::Format_RGB32);
}

// Whether n pixels of two RGB32 rows show the same colours (their opacity byte means nothing).
bool SameRow(const QRgb* a, const QRgb* b, int n) {
  for (int x = 0; x < n; ++x)
    if ((a[x] ^ b[x]) & 0x00ffffffu) return false;
  return true;
}

// Whether the picture equals the check picture of its size with `part` (rows top to top +
// part.height() of it, as wide) in place of those rows; `exact` tells whether byte for byte.
bool SameAsCheck(const QImage& picture, const QImage& part, int top, bool& exact) {
  const int w = picture.width();
  const std::size_t bytes = std::size_t(w) * sizeof(QRgb);
  const QImage& tile = CheckTilePicture();
  exact = true;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    if (y >= top && y < top + part.height()) {
      const auto* want = reinterpret_cast<const QRgb*>(part.constScanLine(y - top));
      if (std::memcmp(row, want, bytes) == 0) continue;
      exact = false;
      if (!SameRow(row, want, w)) return false;
      continue;
    }
    const auto* from = reinterpret_cast<const QRgb*>(tile.constScanLine(y % CheckTile));
    for (int x = 0; x < w; x += CheckTile) {
      const int n = std::min(CheckTile, w - x);
      if (std::memcmp(row + x, from, std::size_t(n) * sizeof(QRgb)) == 0) continue;
      exact = false;
      if (!SameRow(row + x, from, n)) return false;
    }
  }
  return true;
}

void BlendPlaced(QImage& image, std::int64_t x, std::int64_t y, const TPlacedGlyph* glyphs,
                 std::size_t count, const TFontTexts& masks, QRgb color) {
  const std::int64_t iw = image.width(), ih = image.height();
  if (iw == 0 || ih == 0) return;
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const std::uint32_t c = color | 0xff000000u;
  for (std::size_t i = 0; i < count; ++i) {
    const TPlacedGlyph& g = glyphs[i];
    const TGlyphMask& m = masks.Mask(g.Mask);
    const std::int64_t left = x + g.X, top = y + g.Y;
    const std::int64_t c0 = std::max<std::int64_t>(0, -left),
                       c1 = std::min<std::int64_t>(m.Width, iw - left);
    const std::int64_t r0 = std::max<std::int64_t>(0, -top),
                       r1 = std::min<std::int64_t>(m.Height, ih - top);
    if (c0 >= c1 || r0 >= r1) continue;
    // Whole padded rows when they fit on the picture: no row then ends in a part of eight.
    const std::int64_t cols = c0 == 0 && left + m.Stride <= iw ? m.Stride : c1 - c0;
    BlendMask(bits + stride * (top + r0) + 4 * (left + c0), stride,
              m.Coverage.data() + r0 * m.Stride + c0, m.Stride, int(r1 - r0), int(cols), c);
  }
}
// The glyph drawn alone by the toolkit at a fraction of a pixel (in 64ths), white on black with
// room all round, so that the red channel is its coverage; (ox, oy) is its pen position on the
// image. Null when it is too large to draw so.
QImage CaptureGlyph(const QRawFont& font, quint32 glyph, int fx, int fy, int& ox, int& oy) {
  const QRectF box = font.boundingRect(glyph);
  const int margin = 8 + int(std::ceil(font.pixelSize() / 4));
  ox = margin - int(std::floor(box.left()));
  oy = margin - int(std::floor(box.top()));
  const int w = int(std::ceil(box.width())) + 2 * margin;
  const int h = int(std::ceil(box.height())) + 2 * margin;
  if (w <= 0 || h <= 0 || w >= 4096 || h >= 4096) return {};
  QImage capture(w, h, QImage::Format_RGB32);
  capture.fill(0xff000000u);
  QGlyphRun one;
  one.setRawFont(font);
  one.setGlyphIndexes({glyph});
  one.setPositions({QPointF(fx / 64.0, fy / 64.0)});
  QPainter p(&capture);
  p.setPen(Qt::white);
  p.drawGlyphRun(QPointF(ox, oy), one);
  p.end();
  return capture;
}

// For each fraction across (in 64ths of a pixel), the smallest fraction at which the toolkit
// draws the face's glyphs alike. The toolkit keeps a glyph's image for a few fractions only and
// draws every fraction with the image of its class; the classes are read from a round glyph
// drawn at each fraction in turn (neighbours drawn alike fall in one class). A class found wrong
// would only make the lines that use it fail their check against the toolkit (LayOut), which then
// draws them itself.
std::array<std::uint8_t, 65> AcrossClasses(const QRawFont& font) {
  std::array<std::uint8_t, 65> classes;
  for (std::size_t f = 0; f < classes.size(); ++f)
    classes[f] = std::uint8_t(f);
  const QList<quint32> probe = font.glyphIndexesForString(QStringLiteral("O"));
  if (probe.size() != 1 || probe[0] == 0) return classes;
  int ox = 0, oy = 0;
  QImage previous = CaptureGlyph(font, probe[0], 0, 0, ox, oy);
  if (previous.isNull()) return classes;
  bool ink = false;
  for (int y = 0; !ink && y < previous.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(previous.constScanLine(y));
    for (int x = 0; !ink && x < previous.width(); ++x)
      ink = qRed(row[x]) != 0;
  }
  if (!ink) return classes; // nothing to tell fractions apart by
  for (int f = 1; f < 64; ++f) {
    QImage next = CaptureGlyph(font, probe[0], f, 0, ox, oy);
    if (next == previous) classes[std::size_t(f)] = classes[std::size_t(f) - 1];
    previous = std::move(next);
  }
  return classes;
}

// The box of the line's masks, and whether any pixel is covered by two of its glyphs and if so,
// whether they fall into two layers (see TLaidOutText::Layered).
void SetInk(TLaidOutText& line, const std::vector<TPlacedGlyph>& glyphs, const TFontTexts& masks) {
  if (glyphs.empty()) return;
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const TPlacedGlyph& g : glyphs) {
    const TGlyphMask& m = masks.Mask(g.Mask);
    left = std::min(left, int(g.X));
    top = std::min(top, int(g.Y));
    right = std::max(right, g.X + m.Width);
    bottom = std::max(bottom, g.Y + m.Height);
  }
  const int w = right - left, h = bottom - top;
  if (w > std::numeric_limits<std::uint16_t>::max() ||
      h > std::numeric_limits<std::uint16_t>::max())
    return;
  line.HasInk = true;
  line.InkLeft = std::int16_t(left);
  line.InkTop = std::int16_t(top);
  line.InkWidth = std::uint16_t(w);
  line.InkHeight = std::uint16_t(h);
  if (w > MaxInkWidth || h > MaxInkHeight) return;
  // Each glyph's layer: the first, or one above the highest layer of the earlier glyphs it shares
  // a pixel of ink with. Only where two glyphs' boxes meet can they share one.
  std::vector<std::uint8_t> layers(glyphs.size(), 0);
  bool layered = false;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const TPlacedGlyph& a = glyphs[i];
    const TGlyphMask& am = masks.Mask(a.Mask);
    std::uint8_t under = 0; // the highest layer under the glyph's ink
    for (std::size_t j = 0; j < i && under < 2; ++j) {
      if (layers[j] <= under) continue;
      const TPlacedGlyph& b = glyphs[j];
      const TGlyphMask& bm = masks.Mask(b.Mask);
      const int l = std::max<int>(a.X, b.X), r = std::min(a.X + am.Width, b.X + bm.Width);
      const int t = std::max<int>(a.Y, b.Y), u = std::min(a.Y + am.Height, b.Y + bm.Height);
      if (l >= r || t >= u) continue;
      bool shared = false;
      for (int y = t; !shared && y < u; ++y) {
        const std::uint8_t* ar = am.Coverage.data() + std::size_t(y - a.Y) * std::size_t(am.Stride);
        const std::uint8_t* br = bm.Coverage.data() + std::size_t(y - b.Y) * std::size_t(bm.Stride);
        for (int x = l; x < r; ++x)
          if (ar[x - a.X] && br[x - b.X]) {
            shared = true;
            break;
          }
      }
      if (shared) under = layers[j];
    }
    if (under == 2) return; // it would need a third layer
    layers[i] = std::uint8_t(under + 1);
    layered = layered || layers[i] == 2;
  }
  line.Disjoint = !layered;
  line.Layered = layered;
}
} // namespace

std::mutex& TextCacheLock() {
  static std::mutex lock;
  return lock;
}

std::size_t TLaidOutText::Bytes() const {
  return sizeof(TLaidOutText) + GlyphCount * sizeof(TPlacedGlyph) + TextLength + AllocationOverhead;
}

int LargestBlendedPixelSize() {
  static const int largest = [] {
    const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    return set > 0 ? set : 64;
  }();
  return largest;
}

void SetTextLayoutCache(bool on) {
  CacheOn.store(on, std::memory_order_relaxed);
}
bool TextLayoutCache() {
  return CacheOn.load(std::memory_order_relaxed);
}

std::size_t TextCacheBytes() {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  return Account.Bytes;
}
std::size_t TextCacheBound() {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  return Account.Bound;
}
void SetTextCacheBound(std::size_t bytes) {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  Account.Bound = bytes;
  Trim(nullptr);
}
std::size_t TextCacheLines() {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  return Account.Lines;
}
std::size_t TextCacheMasks() {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  return Account.Masks;
}
TTextOutCounts& TextOutCounts() {
  return Counts;
}

int DrawnWidth(const QFont& font, const QString& text) {
  constexpr QChar separator(0x9C);
  if (!text.contains(separator)) return QFontMetrics(font).horizontalAdvance(text);
  // Measure the pieces between the separators and the separators themselves.
  const QFontMetricsF metrics(font);
  const qreal separatorWidth = metrics.horizontalAdvance(separator);
  qreal width = 0;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = text.indexOf(separator, from);
    const QString piece = text.mid(from, at < 0 ? -1 : at - from);
    if (!piece.isEmpty()) width += metrics.horizontalAdvance(piece);
    if (at < 0) break;
    width += separatorWidth;
    from = at + 1;
  }
  return int(std::clamp<qreal>(std::round(width), 0, std::numeric_limits<int>::max()));
}

TFontTexts::~TFontTexts() {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  for (TLaidOutText*& line : FSlots)
    if (line) {
      TLaidOutText* l = line;
      line = nullptr;
      Unlink(l);
      ReleaseLineMask(*l);
      for (std::uint32_t i = 0; i < l->GlyphCount; ++i)
        ReleaseMask(l->Glyphs()[i].Mask);
      Account.Bytes -= l->Bytes();
      --Account.Lines;
      CountDropped();
      l->~TLaidOutText();
      ::operator delete(l);
    }
  for (TGlyphMask* m : FMasks)
    if (m) { // not reached: every mask belongs to a line
      Account.Bytes -= MaskBytes(*m);
      --Account.Masks;
      delete m;
    }
  Account.Bytes -= FSlots.capacity() * sizeof(TLaidOutText*);
}

std::uint32_t LineMark(const TLaidOutText* line) {
  return Sealed(line, Account.Dropped);
}

const TLaidOutText* MarkedLine(const void* line, std::uint32_t mark) {
  if (!line || Account.Dropped == Saturated || mark != Sealed(line, Account.Dropped))
    return nullptr;
  return static_cast<const TLaidOutText*>(line);
}

const TLaidOutText* TFontTexts::Find(const QFont& font, std::string_view text,
                                     const TLaidOutText* hint) {
  // A line of this font is one of FSlots: found there, it would be marked used just the same.
  if (hint && hint->Owner == this && hint->Text() == text) {
    const_cast<TLaidOutText*>(hint)->Used = true;
    return hint;
  }
  const std::uint32_t hash = HashOf(text);
  if (!FSlots.empty()) {
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t i = hash & mask; FSlots[i]; i = (i + 1) & mask) {
      TLaidOutText* line = FSlots[i];
      if (line->Hash == hash && line->Text() == text) {
        line->Used = true;
        return line;
      }
    }
  }
  if (text.size() > LongestKept) return nullptr;
  TLaidOutText* line = LayOut(font, text, hash);
  if (!line) return nullptr;
  if (2 * (FCount + 1) > FSlots.size()) Grow();
  const std::size_t mask = FSlots.size() - 1;
  std::size_t i = hash & mask;
  while (FSlots[i])
    i = (i + 1) & mask;
  FSlots[i] = line;
  ++FCount;
  ++Account.Lines;
  Account.Bytes += line->Bytes();
  LinkNewest(line);
  Trim(line);
  return line;
}

void TFontTexts::Grow() {
  std::vector<TLaidOutText*> old(std::max<std::size_t>(16, 2 * FSlots.size()), nullptr);
  old.swap(FSlots);
  Account.Bytes += FSlots.capacity() * sizeof(TLaidOutText*);
  Account.Bytes -= old.capacity() * sizeof(TLaidOutText*);
  const std::size_t mask = FSlots.size() - 1;
  for (TLaidOutText* line : old)
    if (line) {
      std::size_t i = line->Hash & mask;
      while (FSlots[i])
        i = (i + 1) & mask;
      FSlots[i] = line;
    }
}

void TFontTexts::Drop(TLaidOutText* line) {
  // Out of the open addressing: empty its slot, then move back the lines after it that would no
  // longer be found past the gap.
  const std::size_t mask = FSlots.size() - 1;
  std::size_t gap = line->Hash & mask;
  while (FSlots[gap] != line)
    gap = (gap + 1) & mask;
  FSlots[gap] = nullptr;
  for (std::size_t j = (gap + 1) & mask; FSlots[j]; j = (j + 1) & mask) {
    const std::size_t home = FSlots[j]->Hash & mask;
    // The line at j stays when its home lies cyclically in (gap, j].
    const bool stays = gap < j ? (home > gap && home <= j) : (home > gap || home <= j);
    if (!stays) {
      FSlots[gap] = FSlots[j];
      FSlots[j] = nullptr;
      gap = j;
    }
  }
  --FCount;
  --Account.Lines;
  Unlink(line);
  ReleaseLineMask(*line);
  for (std::uint32_t i = 0; i < line->GlyphCount; ++i)
    ReleaseMask(line->Glyphs()[i].Mask);
  Account.Bytes -= line->Bytes();
  CountDropped();
  line->~TLaidOutText();
  ::operator delete(line);
}

std::int64_t TFontTexts::UseMask(const QRawFont& font, quint32 glyph, QPointF position) {
  // The toolkit blends a glyph at whole pixels plus a fraction, in 64ths of a pixel: the mask
  // depends on the fraction only, and across only on the fraction's class (TFace::Across).
  int fx = int(std::lround((position.x() - std::floor(position.x())) * 64));
  const int fy = int(std::lround((position.y() - std::floor(position.y())) * 64));
  std::size_t face = 0;
  while (face < FFaces.size() && !(FFaces[face].Font == font))
    ++face;
  if (face == FFaces.size()) FFaces.push_back({font, AcrossClasses(font)});
  fx = FFaces[face].Across[std::size_t(std::clamp(fx, 0, 64))];
  const std::uint64_t key =
      (std::uint64_t(face) << 48) | (std::uint64_t(fx) << 40) | (std::uint64_t(fy) << 32) | glyph;
  if (auto found = FMaskIndex.find(key); found != FMaskIndex.end()) {
    ++FMasks[found->second]->Uses;
    return found->second;
  }

  if (FInkless.count(key)) return -2;

  int ox = 0, oy = 0;
  const QImage capture = CaptureGlyph(font, glyph, fx, fy, ox, oy);
  if (capture.isNull()) return -1;
  const int w = capture.width(), h = capture.height();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(capture.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb px = row[x];
      if (qRed(px) != qGreen(px) || qGreen(px) != qBlue(px)) return -1; // not grey coverage
      if (qRed(px) == 0) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) { // nothing to draw
    if (FInkless.size() < MaxInkless) FInkless.insert(key);
    return -2;
  }
  if (x0 == 0 || y0 == 0 || x1 == w - 1 || y1 == h - 1) return -1; // may have been cut off
  auto mask = std::make_unique<TGlyphMask>();
  mask->Key = key;
  mask->Left = x0 - ox;
  mask->Top = y0 - oy;
  mask->Width = x1 - x0 + 1;
  mask->Height = y1 - y0 + 1;
  mask->Stride = (mask->Width + 7) & ~7;
  mask->Uses = 1;
  mask->Coverage.assign(std::size_t(mask->Stride) * std::size_t(mask->Height), 0);
  for (int y = y0; y <= y1; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(capture.constScanLine(y));
    std::uint8_t* out = mask->Coverage.data() + std::size_t(y - y0) * std::size_t(mask->Stride);
    for (int x = x0; x <= x1; ++x)
      out[x - x0] = std::uint8_t(qRed(row[x]));
  }
  if (mask->Stride <= 32) {
    mask->Wide = mask->Stride <= 16 ? 16 : 32;
    const std::size_t wide = std::size_t(mask->Wide), stride = std::size_t(mask->Stride);
    mask->WideRows.assign(wide * ((std::size_t(mask->Height) + 7) & ~std::size_t(7)), 0);
    for (std::size_t y = 0; y < std::size_t(mask->Height); ++y)
      std::copy_n(mask->Coverage.data() + y * stride, stride, mask->WideRows.data() + y * wide);
  }
  std::uint32_t number;
  if (!FFreeMasks.empty()) {
    number = FFreeMasks.back();
    FFreeMasks.pop_back();
  } else {
    number = std::uint32_t(FMasks.size());
    FMasks.push_back(nullptr);
  }
  Account.Bytes += MaskBytes(*mask);
  ++Account.Masks;
  FMaskIndex.emplace(key, number);
  FMasks[number] = mask.release();
  return number;
}

void TFontTexts::ReleaseMask(std::uint32_t number) {
  TGlyphMask* m = FMasks[number];
  if (--m->Uses > 0) return;
  FMaskIndex.erase(m->Key);
  Account.Bytes -= MaskBytes(*m);
  --Account.Masks;
  delete m;
  FMasks[number] = nullptr;
  FFreeMasks.push_back(number);
}

TLaidOutText* TFontTexts::LayOut(const QFont& font, std::string_view text, std::uint32_t hash) {
  const QString s = QString::fromLatin1(text.data(), qsizetype(text.size()));
  std::optional<int> width; // the layout's advance where it is the drawn width, else measured
  const std::size_t before = Account.Bytes;
  std::vector<TPlacedGlyph> glyphs;
  auto release = [&] {
    for (const TPlacedGlyph& g : glyphs)
      ReleaseMask(g.Mask);
    glyphs.clear();
  };
  // Decorations are not glyphs: a line with them is left to the toolkit.
  bool blended = !font.underline() && !font.strikeOut() && !font.overline();
  const QFontMetrics metrics(font);
  if (blended) {
    QTextLayout layout(s, font);
    // Kept shaped past endLayout, so that glyphRuns reads the glyphs instead of shaping again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    blended = line.isValid();
    if (blended && AdvanceIsDrawnWidth(text))
      width = qRound(line.horizontalAdvance()); // rounded as the measure rounds its sum
    // Glyph positions come from the line's top; ours are from its baseline.
    const qreal baseline = blended ? line.ascent() : 0;
    const QList<QGlyphRun> runs = blended ? layout.glyphRuns() : QList<QGlyphRun>();
    for (const QGlyphRun& run : runs) {
      const QRawFont face = run.rawFont();
      if (face.pixelSize() > LargestBlendedPixelSize()) {
        blended = false;
        break;
      }
      const QList<quint32> indexes = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; blended && i < indexes.size(); ++i) {
        const QPointF at(positions[i].x(), positions[i].y() - baseline);
        const std::int64_t number = UseMask(face, indexes[i], at);
        if (number == -2) continue;
        if (number < 0) {
          blended = false;
          break;
        }
        if (number > std::numeric_limits<std::uint16_t>::max()) { // more masks than a line numbers
          ReleaseMask(std::uint32_t(number));
          blended = false;
          break;
        }
        const TGlyphMask& m = *FMasks[std::size_t(number)];
        const double gx = std::floor(at.x()) + m.Left, gy = std::floor(at.y()) + m.Top;
        if (std::abs(gx) > 32000 || std::abs(gy) > 32000 || glyphs.size() >= 60000) {
          ReleaseMask(std::uint32_t(number));
          blended = false;
          break;
        }
        glyphs.push_back({std::uint16_t(number), std::int16_t(gx), std::int16_t(gy)});
      }
      if (!blended) break;
    }
  }

  if (!width) width = DrawnWidth(font, s);

  // Check once, on a picture with every channel varying, that blending the masks gives what
  // QPainter::drawText gives for this text (a layout can differ from it: a soft hyphen at the end
  // of a line shows in a layout, not in drawText). Glyphs of these sizes come from the toolkit's
  // glyph cache, whose pixels are the same at every whole-pixel position and, as coverage, in
  // every colour. If not, the toolkit draws this text.
  if (blended) {
    const int pad = metrics.height() + 4;
    const int w = std::max(1, *width) + 2 * pad, h = metrics.height() + 2 * pad;
    if (w >= 16384) {
      blended = false;
    } else {
      // Drawn on the kept picture where it fits (grown to hold this check if it can).
      QImage toolkit = KeptPicture(KeptCheck, w, h, true);
      const bool kept = !toolkit.isNull();
      if (!kept) toolkit = CheckPicture(w, h);
      const QRgb color = qRgb(201, 117, 38);
      {
        QPainter p(&toolkit);
        p.setFont(font);
        p.setPen(QColor(color));
        p.drawText(QPoint(pad, pad + p.fontMetrics().ascent()), s);
      }
      // Ours on the rows that the masks cover (within the picture); every other row must have
      // been left as it was.
      const int baseline = pad + metrics.ascent();
      int top = h, bottom = 0;
      for (const TPlacedGlyph& g : glyphs) {
        top = std::min(top, baseline + g.Y);
        bottom = std::max(bottom, baseline + g.Y + FMasks[g.Mask]->Height);
      }
      top = std::clamp(top, 0, h);
      const int rows = std::clamp(bottom, top, h) - top;
      QImage ours = KeptPicture(KeptOurs, w, rows, false);
      if (ours.isNull()) ours = QImage(w, rows, QImage::Format_RGB32);
      FillCheck(ours, w, 0, rows, top);
      BlendPlaced(ours, pad, baseline - top, glyphs.data(), glyphs.size(), *this, color);
      bool exact = false;
      blended = SameAsCheck(toolkit, ours, top, exact);
      // Put back: only the rows of ours changed when the toolkit drew just as ours, byte for byte.
      if (kept) {
        const bool onlyOurs = blended && exact;
        FillCheck(KeptCheck, w, onlyOurs ? top : 0, onlyOurs ? rows : h, onlyOurs ? top : 0);
      }
    }
  }
  if (!blended) release();

  const std::size_t bytes =
      sizeof(TLaidOutText) + glyphs.size() * sizeof(TPlacedGlyph) + text.size();
  // A line that would take a large part of the account is not kept.
  if (Account.Bytes - before + bytes > Account.Bound / 4) {
    release();
    return nullptr;
  }
  void* memory = ::operator new(bytes);
  auto* line = new (memory) TLaidOutText;
  line->Blended = blended;
  line->Width = *width;
  line->GlyphCount = std::uint16_t(glyphs.size());
  line->TextLength = std::uint16_t(text.size());
  line->Hash = hash;
  line->Owner = this;
  if (blended) SetInk(*line, glyphs, *this);
  std::copy(glyphs.begin(), glyphs.end(), line->Glyphs());
  std::copy(text.begin(), text.end(), const_cast<char*>(line->Text().data()));
  return line;
}

void BlendGlyphs(QImage& image, std::int64_t x, std::int64_t y, const TLaidOutText& text,
                 QRgb color) {
  BlendPlaced(image, x, y, text.Glyphs(), text.GlyphCount, *text.Owner, color);
}

void BlendGlyphsTwice(QImage& image, std::int64_t x1, std::int64_t y1, QRgb color1, std::int64_t x2,
                      std::int64_t y2, QRgb color2, const TLaidOutText& text) {
  const std::int64_t dx = x2 - x1, dy = y2 - y1;
  if ((!text.Disjoint && !text.Layered) || std::abs(dx) > MaxTwiceOffset ||
      std::abs(dy) > MaxTwiceOffset) {
    BlendGlyphs(image, x1, y1, text, color1);
    BlendGlyphs(image, x2, y2, text, color2);
    return;
  }
  const std::int64_t iw = image.width(), ih = image.height();
  if (iw == 0 || ih == 0 || text.GlyphCount == 0) return;
  // The union of both draws' ink: the area, at (ax, ay) on the image. Each draw's coverage is the
  // line's whole mask, which has a zero border as wide as the offset all round (and eight columns
  // more on the right, for whole groups of eight): draw k reads it shifted by its own place in
  // the area.
  const int bx = int(std::abs(dx)), by = int(std::abs(dy));
  const int areaW = text.InkWidth + bx, areaH = text.InkHeight + by;
  const std::int64_t x0 = std::min(x1, x2), y0 = std::min(y1, y2);
  const std::int64_t ax = x0 + text.InkLeft, ay = y0 + text.InkTop;
  const std::int64_t i0 = std::max<std::int64_t>(0, -ax),
                     i1 = std::min<std::int64_t>(areaW, iw - ax);
  const std::int64_t j0 = std::max<std::int64_t>(0, -ay),
                     j1 = std::min<std::int64_t>(areaH, ih - ay);
  if (i0 >= i1 || j0 >= j1) return;

  const std::int64_t cols = i1 - i0, whole = (cols + 7) & ~std::int64_t(7);
  const std::int64_t blended = ax + i0 + whole <= iw ? whole : cols;
  // Draw k's coverage of area pixel (i, j) is mask[(j - oy_k + by) * stride + i - ox_k + bx], one
  // offset (ox_k, oy_k) being 0 and the other (bx, by): the rows and columns read are these.
  const TMaskWindow read{std::size_t(i0), std::size_t(i0 + blended + bx), std::size_t(j0),
                         std::size_t(j1 + by)};
  const TLineMask& mask = LineMaskOf(text, bx, by, &read);
  const std::size_t stride = mask.Stride;
  const std::int64_t ox1 = x1 - x0, oy1 = y1 - y0, ox2 = x2 - x0, oy2 = y2 - y0;
  const std::uint8_t* first =
      mask.Coverage.data() + std::size_t(j0 - oy1 + by) * stride + std::size_t(i0 - ox1 + bx);
  const std::uint8_t* second =
      mask.Coverage.data() + std::size_t(j0 - oy2 + by) * stride + std::size_t(i0 - ox2 + bx);
  const qsizetype imageStride = image.bytesPerLine();
  uchar* dst = image.bits() + imageStride * (ay + j0) + 4 * (ax + i0);
  BlendMaskTwice(dst, imageStride, first, second, std::ptrdiff_t(stride), int(j1 - j0),
                 int(blended), color1 | 0xff000000u, color2 | 0xff000000u,
                 std::ptrdiff_t(mask.PlaneBytes));
}

} // namespace Scribolant::Internal
