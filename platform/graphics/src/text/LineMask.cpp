#include "LineMask.h"

#include "LaidOutText.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Scribolant::Internal {

namespace {

// The kept masks, the first kept first. A mask whose line is gone stays in the queue, empty,
// until it comes to the front.
struct TStore {
  std::deque<std::unique_ptr<TLineMask>> Kept;
  std::size_t Bytes = 0, Count = 0;
  std::size_t Bound = std::size_t(1) << 22;
  std::uint64_t Draws = 0, Idle = std::uint64_t(1) << 20;
};
TStore Store;

std::size_t BytesOf(const TLineMask& m) {
  return sizeof(TLineMask) + sizeof(void*) + m.Coverage.capacity();
}

// Takes the first kept mask out of the queue; the caller then owns it.
std::unique_ptr<TLineMask> TakeFirst() {
  std::unique_ptr<TLineMask> m = std::move(Store.Kept.front());
  Store.Kept.pop_front();
  Store.Bytes -= BytesOf(*m);
  if (m->Line) {
    m->Line->LineMask = nullptr;
    m->Line = nullptr;
    --Store.Count;
  }
  return m;
}

bool Idle(const TLineMask& m) {
  return !m.Line || Store.Draws - m.LastUse > Store.Idle;
}

// Whether `bytes` more fit within the bound once the idle masks at the front are given up.
bool Room(std::size_t bytes) {
  std::size_t freed = 0;
  for (const std::unique_ptr<TLineMask>& m : Store.Kept) {
    if (Store.Bytes - freed + bytes <= Store.Bound) return true;
    if (!Idle(*m)) return false;
    freed += BytesOf(*m);
  }
  return Store.Bytes - freed + bytes <= Store.Bound;
}

// Gives up the first kept masks until `bytes` more fit within the bound; the buffer of one of
// them, if any, for reuse.
std::unique_ptr<TLineMask> MakeRoom(std::size_t bytes) {
  std::unique_ptr<TLineMask> reuse;
  while (!Store.Kept.empty() && Store.Bytes + bytes > Store.Bound) {
    std::unique_ptr<TLineMask> m = TakeFirst();
    if (!reuse || m->Coverage.capacity() > reuse->Coverage.capacity()) reuse = std::move(m);
  }
  return reuse;
}

// The high bit of each byte of x that is not zero.
inline std::uint64_t NonZeroBytes(std::uint64_t x) {
  constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7full;
  return (((x & low7) + low7) | x) & ~low7;
}

// Whether any pixel of the glyph's mask at `at` (rows `stride` apart) is covered in the plane,
// eight bytes at a time (the mask's padding is zero).
bool Covers(const TGlyphMask& m, const std::uint8_t* at, std::size_t stride) {
  const std::uint8_t* from = m.Coverage.data();
  std::uint64_t both = 0;
  for (int r = 0; r < m.Height; ++r, at += stride, from += m.Stride)
    for (int c = 0; c < m.Stride; c += 8) {
      std::uint64_t a, b;
      std::memcpy(&a, at + c, 8);
      std::memcpy(&b, from + c, 8);
      both |= NonZeroBytes(a) & NonZeroBytes(b);
    }
  return both != 0;
}

// Eight bytes of `from` or'ed into `to`.
inline void Or8(std::uint8_t* to, const std::uint8_t* from) {
  std::uint64_t a, b;
  std::memcpy(&a, to, 8);
  std::memcpy(&b, from, 8);
  a |= b;
  std::memcpy(to, &a, 8);
}

// Rows of Width bytes (a whole number of eights), or'ed in with no loop over the columns.
template <int Width>
void OrRowsOf(std::uint8_t* to, std::size_t stride, const std::uint8_t* from, int height) {
  for (int r = 0; r < height; ++r, to += stride, from += Width) {
    int c = 0;
#if defined(__SSE2__)
    for (; c + 16 <= Width; c += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + c),
                       _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(to + c)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + c))));
#endif
    for (; c < Width; c += 8)
      Or8(to + c, from + c);
  }
}

// A glyph mask's rows (`width` bytes each, a whole number of eights) or'ed into the line's.
// Glyphs of caption sizes are at most 32 bytes wide: those go without a loop over the columns.
void OrRows(std::uint8_t* to, std::size_t stride, const std::uint8_t* from, int width, int height) {
  switch (width) {
  case 8:
    return OrRowsOf<8>(to, stride, from, height);
  case 16:
    return OrRowsOf<16>(to, stride, from, height);
  case 24:
    return OrRowsOf<24>(to, stride, from, height);
  case 32:
    return OrRowsOf<32>(to, stride, from, height);
  default:
    for (int r = 0; r < height; ++r, to += stride, from += width)
      for (int c = 0; c < width; c += 8)
        Or8(to + c, from + c);
  }
}

// Puts the line's glyph masks together into `into`, which is zero: whole rows of each, since
// their padding is zero and no two glyphs of a plane cover the same pixel. In a layered line a
// glyph goes to the second plane when it covers a pixel that an earlier one covers, as its layer
// was chosen.
void Assemble(const TLaidOutText& line, TLineMask& into) {
  const TFontTexts& masks = *line.Owner;
  const std::size_t stride = into.Stride;
  for (std::uint32_t k = 0; k < line.GlyphCount; ++k) {
    const TPlacedGlyph& g = line.Glyphs()[k];
    const TGlyphMask& m = masks.Mask(g.Mask);
    std::uint8_t* to = into.Coverage.data() +
                       std::size_t(into.BorderY + g.Y - line.InkTop) * stride +
                       std::size_t(into.BorderX + g.X - line.InkLeft);
    if (into.PlaneBytes && (Covers(m, to, stride) || Covers(m, to + into.PlaneBytes, stride)))
      to += into.PlaneBytes;
    OrRows(to, stride, m.Coverage.data(), m.Stride, m.Height);
  }
}

// Rows that OrEightRows writes past a glyph's last (and so past a plane's: EightRowsSlack).
constexpr std::size_t RowsPast = 7;

// Room after a scratch plane for what OrEightRows writes past it.
std::size_t EightRowsSlack(std::size_t stride) {
  return RowsPast * stride + 32;
}

// A glyph's WideRows or'ed in, eight rows at a time, from its first row (whole groups: up to
// RowsPast rows of zeros past its last, and up to 24 bytes of zeros past its Stride). Glyphs of a
// caption's size are mostly Wide 16 and two groups high, where OrRows's choice by width and its
// loop over the rows each mispredict on most glyphs.
template <int Wide>
void OrEightRows(std::uint8_t* to, std::size_t stride, const std::uint8_t* from, int height) {
  for (int r0 = 0; r0 < height; r0 += 8, to += 8 * stride, from += 8 * Wide)
    OrRowsOf<Wide>(to, stride, from, 8);
}

// As Assemble for a disjoint line, within the window only: its rows are cleared, then the rows
// of each glyph that reaches into it are or'ed in (whole rows: the window's columns of those rows
// then hold what the whole mask holds there). Outside the window its rows may be or'ed in too,
// and zeros up to the slack after the plane (EightRowsSlack): nothing is read there.
void AssembleWithin(const TLaidOutText& line, TLineMask& into, const TMaskWindow& w) {
  const TFontTexts& masks = *line.Owner;
  const std::size_t stride = into.Stride;
  std::memset(into.Coverage.data() + w.RowFrom * stride, 0, (w.RowTo - w.RowFrom) * stride);
  for (std::uint32_t k = 0; k < line.GlyphCount; ++k) {
    const TPlacedGlyph& g = line.Glyphs()[k];
    const TGlyphMask& m = masks.Mask(g.Mask);
    const std::size_t top = std::size_t(into.BorderY + g.Y - line.InkTop);
    const std::size_t left = std::size_t(into.BorderX + g.X - line.InkLeft);
    const std::size_t from = std::max(top, w.RowFrom);
    const std::size_t to = std::min(top + std::size_t(m.Height), w.RowTo);
    if (from >= to || left >= w.ColTo || left + std::size_t(m.Stride) <= w.ColFrom) continue;
    std::uint8_t* at = into.Coverage.data() + from * stride + left;
    if (from == top && m.Wide == 16)
      OrEightRows<16>(at, stride, m.WideRows.data(), m.Height);
    else if (from == top && m.Wide == 32)
      OrEightRows<32>(at, stride, m.WideRows.data(), m.Height);
    else
      OrRows(at, stride, m.Coverage.data() + (from - top) * std::size_t(m.Stride), m.Stride,
             int(to - from));
  }
}

// A plane's row: the ink, the border on both sides and eight columns more.
std::size_t StrideOf(const TLaidOutText& line, int borderX) {
  return std::size_t(line.InkWidth) + 2 * std::size_t(borderX) + 8;
}

std::size_t PlaneBytes(const TLaidOutText& line, int borderX, int borderY) {
  return StrideOf(line, borderX) * (std::size_t(line.InkHeight) + 2 * std::size_t(borderY));
}

void Shape(TLineMask& m, const TLaidOutText& line, int borderX, int borderY) {
  m.BorderX = borderX;
  m.BorderY = borderY;
  m.Stride = StrideOf(line, borderX);
  const std::size_t plane = PlaneBytes(line, borderX, borderY);
  m.PlaneBytes = line.Layered ? plane : 0;
  m.Coverage.assign(line.Layered ? 2 * plane : plane, 0);
  Assemble(line, m);
}

} // namespace

const TLineMask& LineMaskOf(const TLaidOutText& line, int borderX, int borderY,
                            const TMaskWindow* read) {
  const std::uint64_t draw = ++Store.Draws;
  if (TLineMask* kept = line.LineMask) {
    if (kept->BorderX == borderX && kept->BorderY == borderY) {
      kept->LastUse = draw;
      return *kept;
    }
    ReleaseLineMask(line); // drawn at another offset: made again below
  }
  const std::size_t bytes = sizeof(TLineMask) + sizeof(void*) +
                            (line.Layered ? 2 : 1) * PlaneBytes(line, borderX, borderY);
  if (!Room(bytes)) {
    static TLineMask scratch; // only ever as large as the largest such line's
    if (read && !line.Layered) {
      scratch.BorderX = borderX;
      scratch.BorderY = borderY;
      scratch.Stride = StrideOf(line, borderX);
      scratch.PlaneBytes = 0;
      scratch.Coverage.resize(PlaneBytes(line, borderX, borderY) + EightRowsSlack(scratch.Stride));
      AssembleWithin(line, scratch, *read);
    } else {
      Shape(scratch, line, borderX, borderY);
    }
    return scratch;
  }
  std::unique_ptr<TLineMask> m = MakeRoom(bytes);
  if (!m) m = std::make_unique<TLineMask>();
  Shape(*m, line, borderX, borderY);
  if (BytesOf(*m) > bytes) { // a reused buffer larger than needed
    m->Coverage.shrink_to_fit();
    MakeRoom(BytesOf(*m));
  }
  m->Line = &line;
  m->LastUse = draw;
  line.LineMask = m.get();
  Store.Bytes += BytesOf(*m);
  ++Store.Count;
  Store.Kept.push_back(std::move(m));
  return *line.LineMask;
}

void ReleaseLineMask(const TLaidOutText& line) {
  TLineMask* m = line.LineMask;
  if (!m) return;
  Store.Bytes -= BytesOf(*m);
  m->Coverage = {};
  Store.Bytes += BytesOf(*m);
  m->Line = nullptr;
  line.LineMask = nullptr;
  --Store.Count;
  while (!Store.Kept.empty() && !Store.Kept.front()->Line)
    TakeFirst();
}

std::size_t LineMaskBytes() {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  return Store.Bytes;
}
std::size_t LineMaskCount() {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  return Store.Count;
}
std::size_t LineMaskBound() {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  return Store.Bound;
}
void SetLineMaskBound(std::size_t bytes) {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  Store.Bound = bytes;
  MakeRoom(0);
}

std::uint64_t LineMaskIdleDraws() {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  return Store.Idle;
}
void SetLineMaskIdleDraws(std::uint64_t draws) {
  const std::lock_guard<std::mutex> hold(TextCacheLock());
  Store.Idle = draws;
}

} // namespace Scribolant::Internal
