#include "TextBlend.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define SCRIBOLANT_X86 1
#include <immintrin.h>
#endif

namespace Scribolant::Internal {

namespace {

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

inline void BlendRowScalar(std::uint32_t* dst, const std::uint8_t* coverage, int n,
                           std::uint32_t color) {
  for (int i = 0; i < n; ++i)
    if (coverage[i]) dst[i] = Blend(dst[i], color, coverage[i]);
}

// One pixel blended twice, or with layers (`plane` bytes on to the second layer's coverage) four
// times: the first colour by each layer, then the second colour by each.
inline std::uint32_t BlendPixelTwice(std::uint32_t pixel, const std::uint8_t* first,
                                     const std::uint8_t* second, std::ptrdiff_t plane,
                                     std::uint32_t firstColor, std::uint32_t secondColor) {
  if (first[0]) pixel = Blend(pixel, firstColor, first[0]);
  if (plane && first[plane]) pixel = Blend(pixel, firstColor, first[plane]);
  if (second[0]) pixel = Blend(pixel, secondColor, second[0]);
  if (plane && second[plane]) pixel = Blend(pixel, secondColor, second[plane]);
  return pixel;
}

void BlendTwiceScalar(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* first,
                      const std::uint8_t* second, std::ptrdiff_t coverageStride, int rows, int cols,
                      std::uint32_t firstColor, std::uint32_t secondColor, std::ptrdiff_t plane) {
  for (int r = 0; r < rows;
       ++r, dst += dstStride, first += coverageStride, second += coverageStride) {
    auto* row = reinterpret_cast<std::uint32_t*>(dst);
    for (int i = 0; i < cols; ++i)
      row[i] = BlendPixelTwice(row[i], first + i, second + i, plane, firstColor, secondColor);
  }
}

void BlendScalar(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* coverage,
                 std::ptrdiff_t coverageStride, int rows, int cols, std::uint32_t color) {
  for (int r = 0; r < rows; ++r, dst += dstStride, coverage += coverageStride)
    BlendRowScalar(reinterpret_cast<std::uint32_t*>(dst), coverage, cols, color);
}

using TBlendFunction = void (*)(std::uint8_t*, std::ptrdiff_t, const std::uint8_t*, std::ptrdiff_t,
                                int, int, std::uint32_t);

using TBlendTwiceFunction = void (*)(std::uint8_t*, std::ptrdiff_t, const std::uint8_t*,
                                     const std::uint8_t*, std::ptrdiff_t, int, int, std::uint32_t,
                                     std::uint32_t, std::ptrdiff_t);

#if defined(SCRIBOLANT_X86)
// ByteMul for eight 16-bit channels.
inline __m128i ByteMul16(__m128i x, __m128i a) {
  __m128i t = _mm_mullo_epi16(x, a);
  t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_set1_epi16(0x80)), 8);
}

__attribute__((target("sse2"))) void BlendSse2(std::uint8_t* dst, std::ptrdiff_t dstStride,
                                               const std::uint8_t* coverage,
                                               std::ptrdiff_t coverageStride, int rows, int cols,
                                               std::uint32_t color) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero);
  for (int r = 0; r < rows; ++r, dst += dstStride, coverage += coverageStride) {
    auto* row = reinterpret_cast<std::uint32_t*>(dst);
    int i = 0;
    for (; i + 4 <= cols; i += 4) {
      std::int32_t four;
      std::memcpy(&four, coverage + i, 4);
      if (four == 0) continue;
      __m128i a = _mm_cvtsi32_si128(four);
      a = _mm_unpacklo_epi8(a, a);
      a = _mm_unpacklo_epi16(a, a); // each coverage once per channel
      const __m128i alo = _mm_unpacklo_epi8(a, zero), ahi = _mm_unpackhi_epi8(a, zero);
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
      const __m128i rlo =
          _mm_add_epi16(ByteMul16(c, alo), ByteMul16(dlo, _mm_sub_epi16(full, alo)));
      const __m128i rhi =
          _mm_add_epi16(ByteMul16(c, ahi), ByteMul16(dhi, _mm_sub_epi16(full, ahi)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(rlo, rhi));
    }
    BlendRowScalar(row + i, coverage + i, cols - i, color);
  }
}

// Row by row, each row blended by the first coverage and then by the second while it is in cache
// (with layers, by each layer's).
void BlendTwiceSse2(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* first,
                    const std::uint8_t* second, std::ptrdiff_t coverageStride, int rows, int cols,
                    std::uint32_t firstColor, std::uint32_t secondColor, std::ptrdiff_t plane) {
  for (int r = 0; r < rows;
       ++r, dst += dstStride, first += coverageStride, second += coverageStride) {
    BlendSse2(dst, dstStride, first, coverageStride, 1, cols, firstColor);
    if (plane) BlendSse2(dst, dstStride, first + plane, coverageStride, 1, cols, firstColor);
    BlendSse2(dst, dstStride, second, coverageStride, 1, cols, secondColor);
    if (plane) BlendSse2(dst, dstStride, second + plane, coverageStride, 1, cols, secondColor);
  }
}

__attribute__((target("avx2"))) inline __m256i ByteMul16x16(__m256i x, __m256i a) {
  __m256i t = _mm256_mullo_epi16(x, a);
  t = _mm256_add_epi16(t, _mm256_srli_epi16(t, 8));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(0x80)), 8);
}

// Whether every channel of the colour is 0 or 255: then colour * a / 255 is 0 or a exactly, with
// no product to round.
inline bool Pure(std::uint32_t color) {
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t channel = (color >> shift) & 0xffu;
    if (channel != 0 && channel != 0xffu) return false;
  }
  return true;
}

// How a colour's product with a coverage is formed: rounded (any colour), 0 or the coverage per
// channel (pure), or 0 in every colour channel (opaque black, a shadow's colour): the pixel is
// then only darkened, and its alpha, 255 after every blend of an opaque colour onto an opaque
// pixel, is set once at the end.
enum class TColorKind { Any, Pure, Black };

inline TColorKind KindOf(std::uint32_t color) {
  return color == 0xff000000u ? TColorKind::Black
         : Pure(color)        ? TColorKind::Pure
                              : TColorKind::Any;
}

// Of a family of two-colour kernels, one for each kind of first colour and of second
// (Rows<First, Second, Layered>::Blend), the one for these colours: by the first colour's kind,
// then the second's (a pure second colour covers black too).
template <template <TColorKind, TColorKind, bool> class Rows, bool Layered>
TBlendTwiceFunction ForKinds(std::uint32_t firstColor, std::uint32_t secondColor) {
  using K = TColorKind;
  static constexpr TBlendTwiceFunction kinds[3][2] = {
      {Rows<K::Any, K::Any, Layered>::Blend, Rows<K::Any, K::Pure, Layered>::Blend},
      {Rows<K::Pure, K::Any, Layered>::Blend, Rows<K::Pure, K::Pure, Layered>::Blend},
      {Rows<K::Black, K::Any, Layered>::Blend, Rows<K::Black, K::Pure, Layered>::Blend}};
  return kinds[int(KindOf(firstColor))][Pure(secondColor) ? 1 : 0];
}

template <bool PureColor>
__attribute__((target("avx2"))) void
BlendAvx2Rows(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* coverage,
              std::ptrdiff_t coverageStride, int rows, int cols, std::uint32_t color) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
  // As 16-bit channels: the colour, and for a pure colour the mask of its full channels.
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(color)), zero);
  const __m256i cmask = _mm256_cmpeq_epi16(c, full);
  // Pixel k of eight takes coverage byte k in all four of its channels; each 128-bit half holds
  // four pixels.
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, //
                                          4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  for (int r = 0; r < rows; ++r, dst += dstStride, coverage += coverageStride) {
    auto* row = reinterpret_cast<std::uint32_t*>(dst);
    int i = 0;
    for (; i + 8 <= cols; i += 8) {
      std::int64_t eight;
      std::memcpy(&eight, coverage + i, 8);
      if (eight == 0) continue;
      const __m256i a = _mm256_shuffle_epi8(_mm256_set1_epi64x(eight), spread);
      const __m256i alo = _mm256_unpacklo_epi8(a, zero), ahi = _mm256_unpackhi_epi8(a, zero);
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
      const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
      __m256i clo, chi;
      if constexpr (PureColor) {
        clo = _mm256_and_si256(alo, cmask);
        chi = _mm256_and_si256(ahi, cmask);
      } else {
        clo = ByteMul16x16(c, alo);
        chi = ByteMul16x16(c, ahi);
      }
      const __m256i rlo = _mm256_add_epi16(clo, ByteMul16x16(dlo, _mm256_sub_epi16(full, alo)));
      const __m256i rhi = _mm256_add_epi16(chi, ByteMul16x16(dhi, _mm256_sub_epi16(full, ahi)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_packus_epi16(rlo, rhi));
    }
    BlendRowScalar(row + i, coverage + i, cols - i, color);
  }
}

// One blend of 16-bit channels: `x` holds one channel per lane, `inv` 255 - that pixel's coverage
// per lane (high bytes zero) and `c` the colour's channel per lane, for a pure colour 0xff in its
// full channels instead: a & 0xff is ~inv & 0xff.
template <TColorKind Kind>
__attribute__((target("avx2"))) inline void BlendLanes(__m256i& x, __m256i inv, __m256i c) {
  if constexpr (Kind == TColorKind::Black) { // colour * a is 0 but in alpha, set afterwards
    x = ByteMul16x16(x, inv);
    return;
  }
  __m256i o;
  if constexpr (Kind == TColorKind::Pure)
    o = _mm256_andnot_si256(inv, c);
  else
    o = ByteMul16x16(c, _mm256_sub_epi16(_mm256_set1_epi16(255), inv));
  x = _mm256_add_epi16(o, ByteMul16x16(x, inv));
}

// One blend of eight pixels held as two registers of 16-bit channels: blue and red of each pixel
// in `br`, green and alpha in `ga`, the colour likewise (cbr, cga).
template <TColorKind Kind>
__attribute__((target("avx2"))) inline void BlendPair(__m256i& br, __m256i& ga, __m256i inv,
                                                      __m256i cbr, __m256i cga) {
  BlendLanes<Kind>(br, inv, cbr);
  BlendLanes<Kind>(ga, inv, cga);
}

// A colour's two halves, each channel in a 16-bit lane; for a pure colour, 0xff or 0 per lane
// instead (a & 0xff is a, a & 0 is 0: the colour's product with the coverage, exactly).
__attribute__((target("avx2"))) inline void Halves(std::uint32_t c, bool pure, __m256i& cbr,
                                                   __m256i& cga) {
  cbr = _mm256_set1_epi32(int(c & 0x00ff00ffu));
  cga = _mm256_set1_epi32(int((c >> 8) & 0x00ff00ffu));
  if (pure) {
    const __m256i full = _mm256_set1_epi16(255);
    cbr = _mm256_and_si256(_mm256_cmpeq_epi16(cbr, full), full);
    cga = _mm256_and_si256(_mm256_cmpeq_epi16(cga, full), full);
  }
}

// A colour's green in every 16-bit lane; for a pure colour, 0xff or 0 instead.
__attribute__((target("avx2"))) inline __m256i Green(std::uint32_t c, bool pure) {
  const int green = int((c >> 8) & 0xffu);
  return _mm256_set1_epi16(std::int16_t(pure ? (green == 0xff ? 0xff : 0) : green));
}

// Eight coverages, each to the low byte of both 16-bit lanes of its pixel. Given the coverages
// inverted (~eight), this is 255 - coverage, as BlendPair takes it.
__attribute__((target("avx2"))) inline __m256i Spread(std::uint64_t eight, __m256i spread) {
  return _mm256_shuffle_epi8(_mm256_set1_epi64x(std::int64_t(eight)), spread);
}

template <TColorKind First, TColorKind Second, bool Layered>
__attribute__((target("avx2"))) void
BlendTwiceAvx2Rows(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* first,
                   const std::uint8_t* second, std::ptrdiff_t coverageStride, int rows, int cols,
                   std::uint32_t firstColor, std::uint32_t secondColor, std::ptrdiff_t plane) {
  const __m256i low = _mm256_set1_epi32(0x00ff00ff);
  __m256i c1br, c1ga, c2br, c2ga;
  Halves(firstColor, First != TColorKind::Any, c1br, c1ga);
  Halves(secondColor, Second != TColorKind::Any, c2br, c2ga);
  const __m256i alpha = _mm256_set1_epi32(First == TColorKind::Black ? int(0xff000000u) : 0);
  const __m256i solid = _mm256_set1_epi32(int(secondColor));
  // Coverage k of eight to both 16-bit lanes of pixel k (0-3 in the low 128 bits, 4-7 high).
  constexpr char Z = char(0x80);
  const __m256i spread = _mm256_setr_epi8(0, Z, 0, Z, 1, Z, 1, Z, 2, Z, 2, Z, 3, Z, 3, Z, //
                                          4, Z, 4, Z, 5, Z, 5, Z, 6, Z, 6, Z, 7, Z, 7, Z);
  for (int r = 0; r < rows;
       ++r, dst += dstStride, first += coverageStride, second += coverageStride) {
    auto* row = reinterpret_cast<std::uint32_t*>(dst);
    int i = 0;
    for (; i + 8 <= cols; i += 8) {
      std::uint64_t f, s, f2 = 0, s2 = 0; // the second layer's coverages
      std::memcpy(&f, first + i, 8);
      std::memcpy(&s, second + i, 8);
      if constexpr (Layered) {
        std::memcpy(&f2, first + plane + i, 8);
        std::memcpy(&s2, second + plane + i, 8);
      }
      if ((f | s | f2 | s2) == 0) continue;
      auto* at = reinterpret_cast<__m256i*>(row + i);
      if (s == ~std::uint64_t(0) && s2 == 0) { // the second colour covers all eight: the result
        _mm256_storeu_si256(at, solid);
        continue;
      }
      const __m256i d = _mm256_loadu_si256(at);
      __m256i br = _mm256_and_si256(d, low), ga = _mm256_srli_epi16(d, 8);
      if (!Layered || (f2 | s2) == 0) {
        BlendPair<First>(br, ga, Spread(~f, spread), c1br, c1ga);
        BlendPair<Second>(br, ga, Spread(~s, spread), c2br, c2ga);
      } else {
        BlendPair<First>(br, ga, Spread(~f, spread), c1br, c1ga);
        BlendPair<First>(br, ga, Spread(~f2, spread), c1br, c1ga);
        BlendPair<Second>(br, ga, Spread(~s, spread), c2br, c2ga);
        BlendPair<Second>(br, ga, Spread(~s2, spread), c2br, c2ga);
      }
      __m256i result = _mm256_or_si256(br, _mm256_slli_epi16(ga, 8));
      if constexpr (First == TColorKind::Black) result = _mm256_or_si256(result, alpha);
      _mm256_storeu_si256(at, result);
    }
    for (; i < cols; ++i)
      row[i] = BlendPixelTwice(row[i], first + i, second + i, Layered ? plane : 0, firstColor,
                               secondColor);
  }
}

// Sixteen coverages, inverted, each to the low byte of a 16-bit lane: in the low 128 bits those
// of pixels 0-3 and 8-11, in the high bits those of 4-7 and 12-15 (the greens' order below).
__attribute__((target("avx2"))) inline __m256i Inverted16(const std::uint8_t* coverage,
                                                          __m256i spread) {
  const __m256i c =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage)));
  return _mm256_shuffle_epi8(_mm256_xor_si256(c, _mm256_set1_epi8(-1)), spread);
}

// One blend of sixteen pixels held as three registers of 16-bit channels: blue and red of pixels
// 0-7 in `br0` and of 8-15 in `br1`, and the sixteen greens in `g`, by inverted coverages `inv`
// (as Inverted16 gives them). A pixel's coverage for its blue and red lanes is its lane of `inv`
// twice over.
template <TColorKind Kind>
__attribute__((target("avx2"))) inline void BlendSixteen(__m256i& br0, __m256i& br1, __m256i& g,
                                                         __m256i inv, __m256i cbr, __m256i cg) {
  BlendLanes<Kind>(br0, _mm256_unpacklo_epi16(inv, inv), cbr);
  BlendLanes<Kind>(br1, _mm256_unpackhi_epi16(inv, inv), cbr);
  BlendLanes<Kind>(g, inv, cg);
}

// As BlendTwiceAvx2Rows, for a cols that is a multiple of 16: sixteen pixels a group, in three
// registers instead of four. Alpha is left out: every blend of an opaque colour onto an opaque
// pixel leaves it 255, and it is set so at the end.
template <TColorKind First, TColorKind Second, bool Layered>
__attribute__((target("avx2"))) void
BlendTwiceAvx2Sixteens(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* first,
                       const std::uint8_t* second, std::ptrdiff_t coverageStride, int rows,
                       int cols, std::uint32_t firstColor, std::uint32_t secondColor,
                       std::ptrdiff_t plane) {
  const __m256i low = _mm256_set1_epi32(0x00ff00ff), zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32(int(0xff00ff00u)); // high bytes of the green lanes
  __m256i c1br, c1ga, c2br, c2ga;
  Halves(firstColor, First != TColorKind::Any, c1br, c1ga);
  Halves(secondColor, Second != TColorKind::Any, c2br, c2ga);
  const __m256i c1g = Green(firstColor, First != TColorKind::Any);
  const __m256i c2g = Green(secondColor, Second != TColorKind::Any);
  constexpr char Z = char(0x80);
  // Each pixel's green to a 16-bit lane in the low half of its 128 bits; the coverages to match.
  const __m256i green = _mm256_setr_epi8(1, Z, 5, Z, 9, Z, 13, Z, Z, Z, Z, Z, Z, Z, Z, Z, //
                                         1, Z, 5, Z, 9, Z, 13, Z, Z, Z, Z, Z, Z, Z, Z, Z);
  const __m256i spread = _mm256_setr_epi8(0, Z, 1, Z, 2, Z, 3, Z, 8, Z, 9, Z, 10, Z, 11, Z, //
                                          4, Z, 5, Z, 6, Z, 7, Z, 12, Z, 13, Z, 14, Z, 15, Z);
  for (int r = 0; r < rows;
       ++r, dst += dstStride, first += coverageStride, second += coverageStride) {
    auto* row = reinterpret_cast<__m256i*>(dst);
    for (int i = 0; i < cols; i += 16, row += 2) {
      // Inverted, so 0xff in every lane's low byte where there is no coverage.
      const __m256i f = Inverted16(first + i, spread), s = Inverted16(second + i, spread);
      __m256i f2 = f, s2 = s;
      if constexpr (Layered) {
        f2 = Inverted16(first + plane + i, spread);
        s2 = Inverted16(second + plane + i, spread);
      }
      const __m256i none = _mm256_and_si256(_mm256_and_si256(f, s), _mm256_and_si256(f2, s2));
      if (_mm256_testc_si256(none, low)) continue;
      const __m256i d0 = _mm256_loadu_si256(row), d1 = _mm256_loadu_si256(row + 1);
      __m256i br0 = _mm256_and_si256(d0, low), br1 = _mm256_and_si256(d1, low);
      __m256i g =
          _mm256_unpacklo_epi64(_mm256_shuffle_epi8(d0, green), _mm256_shuffle_epi8(d1, green));
      // A layered line's second layer is mostly empty.
      if (!Layered || _mm256_testc_si256(_mm256_and_si256(f2, s2), low)) {
        BlendSixteen<First>(br0, br1, g, f, c1br, c1g);
        BlendSixteen<Second>(br0, br1, g, s, c2br, c2g);
      } else {
        BlendSixteen<First>(br0, br1, g, f, c1br, c1g);
        BlendSixteen<First>(br0, br1, g, f2, c1br, c1g);
        BlendSixteen<Second>(br0, br1, g, s, c2br, c2g);
        BlendSixteen<Second>(br0, br1, g, s2, c2br, c2g);
      }
      // Each green to byte 1 of its pixel, with 255 in byte 3.
      g = _mm256_or_si256(g, alpha);
      _mm256_storeu_si256(row, _mm256_or_si256(br0, _mm256_unpacklo_epi8(zero, g)));
      _mm256_storeu_si256(row + 1, _mm256_or_si256(br1, _mm256_unpackhi_epi8(zero, g)));
    }
  }
}

template <TColorKind First, TColorKind Second, bool Layered> struct TAvx2Sixteens {
  static constexpr TBlendTwiceFunction Blend = BlendTwiceAvx2Sixteens<First, Second, Layered>;
};

template <TColorKind First, TColorKind Second, bool Layered> struct TAvx2Rows {
  static constexpr TBlendTwiceFunction Blend = BlendTwiceAvx2Rows<First, Second, Layered>;
};

// The columns by sixteen, then those left by eight and one by one.
template <bool Layered>
void BlendTwiceAvx2Kinds(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* first,
                         const std::uint8_t* second, std::ptrdiff_t coverageStride, int rows,
                         int cols, std::uint32_t firstColor, std::uint32_t secondColor,
                         std::ptrdiff_t plane) {
  const int wide = cols & ~15;
  if (wide > 0)
    ForKinds<TAvx2Sixteens, Layered>(firstColor, secondColor)(
        dst, dstStride, first, second, coverageStride, rows, wide, firstColor, secondColor, plane);
  if (wide < cols)
    ForKinds<TAvx2Rows, Layered>(firstColor, secondColor)(
        dst + 4 * std::ptrdiff_t(wide), dstStride, first + wide, second + wide, coverageStride,
        rows, cols - wide, firstColor, secondColor, plane);
}

void BlendTwiceAvx2(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* first,
                    const std::uint8_t* second, std::ptrdiff_t coverageStride, int rows, int cols,
                    std::uint32_t firstColor, std::uint32_t secondColor, std::ptrdiff_t plane) {
  (plane ? BlendTwiceAvx2Kinds<true> : BlendTwiceAvx2Kinds<false>)(dst, dstStride, first, second,
                                                                   coverageStride, rows, cols,
                                                                   firstColor, secondColor, plane);
}

void BlendAvx2(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* coverage,
               std::ptrdiff_t coverageStride, int rows, int cols, std::uint32_t color) {
  if (Pure(color))
    BlendAvx2Rows<true>(dst, dstStride, coverage, coverageStride, rows, cols, color);
  else
    BlendAvx2Rows<false>(dst, dstStride, coverage, coverageStride, rows, cols, color);
}

// The AVX-512 kernels: byte permutes (VBMI) place the coverages and gather the greens, and masked
// loads and stores take a row's last columns in the same code as the others, reading and writing
// nothing past them.
#define SCRIBOLANT_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

// 64 byte indices for a byte permute, aligned for a single load.
struct alignas(64) TByteIndices {
  std::uint8_t At[64];
};

// Byte j of each table, for its 32-bit pixel j / 4 and byte j % 4 in it.
enum class TIndices { Spread0, Spread1, Gather, Place0, Place1 };

template <TIndices Which> constexpr TByteIndices MakeIndices() {
  TByteIndices t{};
  for (int j = 0; j < 64; ++j) {
    const int k = j / 4, high = j % 4 >= 2 ? 1 : 0; // in the pixel's upper 16 bits
    if constexpr (Which == TIndices::Spread0)       // coverage k to both 16-bit lanes of pixel k
      t.At[j] = std::uint8_t(k);
    else if constexpr (Which == TIndices::Spread1) // the same for pixels 16-31
      t.At[j] = std::uint8_t(16 + k);
    else if constexpr (Which == TIndices::Gather) // pixel j / 2's green (byte 1) to lane j / 2
      t.At[j] = std::uint8_t(4 * (j / 2) + 1);
    else if constexpr (Which == TIndices::Place0) // lane k's green to byte 1, its high byte to 3
      t.At[j] = std::uint8_t(2 * k + high);
    else // the same for lanes 16-31
      t.At[j] = std::uint8_t(32 + 2 * k + high);
  }
  return t;
}

template <TIndices Which> SCRIBOLANT_AVX512 inline __m512i Indices() {
  static constexpr TByteIndices table = MakeIndices<Which>();
  return _mm512_load_si512(table.At);
}

constexpr __mmask64 EvenBytes = 0x5555555555555555u, OddBytes = 0xaaaaaaaaaaaaaaaau;

// ByteMul for 32 16-bit channels.
SCRIBOLANT_AVX512 inline __m512i ByteMul32(__m512i x, __m512i a) {
  __m512i t = _mm512_mullo_epi16(x, a);
  t = _mm512_add_epi16(t, _mm512_srli_epi16(t, 8));
  return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_set1_epi16(0x80)), 8);
}

// BlendLanes for 32 lanes.
template <TColorKind Kind>
SCRIBOLANT_AVX512 inline void BlendLanes512(__m512i& x, __m512i inv, __m512i c) {
  if constexpr (Kind == TColorKind::Black) {
    x = ByteMul32(x, inv);
    return;
  }
  __m512i o;
  if constexpr (Kind == TColorKind::Pure)
    o = _mm512_ternarylogic_epi32(inv, c, c, 0x0c); // ~inv & c
  else
    o = ByteMul32(c, _mm512_sub_epi16(_mm512_set1_epi16(255), inv));
  x = _mm512_add_epi16(o, ByteMul32(x, inv));
}

// What a pass of the two-colour kernel keeps in registers: each colour's blue and red lanes and
// its green (as Halves and Green give them), and the byte tables.
struct TWideBlend {
  __m512i Low, High, C1br, C1g, C2br, C2g, Spread0, Spread1, Gather, Place0, Place1;
};

// One blend of 32 pixels held as three registers of 16-bit channels: blue and red of pixels 0-15
// in `br0` and of 16-31 in `br1`, the 32 greens in `g`, by 32 coverages.
template <TColorKind Kind>
SCRIBOLANT_AVX512 inline void BlendThirtyTwo(__m512i& br0, __m512i& br1, __m512i& g,
                                             __m256i coverage, const TWideBlend& w, __m512i cbr,
                                             __m512i cg) {
  const __m256i inv = _mm256_ternarylogic_epi32(coverage, coverage, coverage, 0x55); // ~coverage
  const __m512i wide = _mm512_castsi256_si512(inv); // the permutes read its low 32 bytes only
  BlendLanes512<Kind>(br0, _mm512_maskz_permutexvar_epi8(EvenBytes, w.Spread0, wide), cbr);
  BlendLanes512<Kind>(br1, _mm512_maskz_permutexvar_epi8(EvenBytes, w.Spread1, wide), cbr);
  BlendLanes512<Kind>(g, _mm512_cvtepu8_epi16(inv), cg);
}

// 32 coverages from `at` on; with Masked, those of `mask` only, and zeros for the others.
template <bool Masked>
SCRIBOLANT_AVX512 __attribute__((always_inline)) inline __m256i Coverage32(const std::uint8_t* at,
                                                                           __mmask32 mask) {
  if constexpr (Masked)
    return _mm256_maskz_loadu_epi8(mask, at);
  else
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// 32 pixels from row[0] on (with Masked, those of `mask` only: a row's last columns), blended as
// BlendTwiceAvx2Sixteens blends sixteen.
template <TColorKind First, TColorKind Second, bool Layered, bool Masked>
SCRIBOLANT_AVX512 __attribute__((always_inline)) inline void
BlendTwiceGroup(std::uint32_t* row, const std::uint8_t* first, const std::uint8_t* second,
                std::ptrdiff_t plane, __mmask32 mask, const TWideBlend& w) {
  const __m256i f = Coverage32<Masked>(first, mask), s = Coverage32<Masked>(second, mask);
  __m256i f2 = _mm256_setzero_si256(), s2 = f2, ink = _mm256_or_si256(f, s);
  if constexpr (Layered) {
    f2 = Coverage32<Masked>(first + plane, mask);
    s2 = Coverage32<Masked>(second + plane, mask);
    ink = _mm256_ternarylogic_epi32(ink, f2, s2, 0xfe); // or of the three
  }
  if (_mm256_testz_si256(ink, ink)) return;
  const __mmask16 lo = __mmask16(mask), hi = __mmask16(mask >> 16);
  __m512i d0, d1;
  if constexpr (Masked) {
    d0 = _mm512_maskz_loadu_epi32(lo, row);
    d1 = _mm512_maskz_loadu_epi32(hi, row + 16);
  } else {
    d0 = _mm512_loadu_si512(row);
    d1 = _mm512_loadu_si512(row + 16);
  }
  __m512i br0 = _mm512_and_si512(d0, w.Low), br1 = _mm512_and_si512(d1, w.Low);
  __m512i g = _mm512_maskz_permutex2var_epi8(EvenBytes, d0, w.Gather, d1);
  // A layered line's second layer is mostly empty.
  if (!Layered || _mm256_testz_si256(_mm256_or_si256(f2, s2), _mm256_or_si256(f2, s2))) {
    BlendThirtyTwo<First>(br0, br1, g, f, w, w.C1br, w.C1g);
    BlendThirtyTwo<Second>(br0, br1, g, s, w, w.C2br, w.C2g);
  } else {
    BlendThirtyTwo<First>(br0, br1, g, f, w, w.C1br, w.C1g);
    BlendThirtyTwo<First>(br0, br1, g, f2, w, w.C1br, w.C1g);
    BlendThirtyTwo<Second>(br0, br1, g, s, w, w.C2br, w.C2g);
    BlendThirtyTwo<Second>(br0, br1, g, s2, w, w.C2br, w.C2g);
  }
  // Each green to byte 1 of its pixel and 255 to byte 3, over blue and red.
  g = _mm512_or_si512(g, w.High);
  const __m512i r0 = _mm512_mask_permutexvar_epi8(br0, OddBytes, w.Place0, g);
  const __m512i r1 = _mm512_mask_permutexvar_epi8(br1, OddBytes, w.Place1, g);
  if constexpr (Masked) {
    _mm512_mask_storeu_epi32(row, lo, r0);
    _mm512_mask_storeu_epi32(row + 16, hi, r1);
  } else {
    _mm512_storeu_si512(row, r0);
    _mm512_storeu_si512(row + 16, r1);
  }
}

// A colour's blue and red in the 16-bit lanes of each pixel, and its green in every lane; for a
// pure colour, 0xff or 0 per lane instead (as Halves and Green give them).
SCRIBOLANT_AVX512 inline void WideHalves(std::uint32_t c, bool pure, __m512i& br, __m512i& g) {
  auto lane = [pure](std::uint32_t v) { return pure ? (v == 0xffu ? 0xffu : 0u) : v; };
  br = _mm512_set1_epi32(int(lane(c & 0xffu) | lane((c >> 16) & 0xffu) << 16));
  g = _mm512_set1_epi16(std::int16_t(lane((c >> 8) & 0xffu)));
}

// Any cols: 32 pixels a group, then the row's last columns as one masked group. Alpha is left out,
// as in BlendTwiceAvx2Sixteens.
template <TColorKind First, TColorKind Second, bool Layered>
SCRIBOLANT_AVX512 void
BlendTwiceAvx512Rows(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* first,
                     const std::uint8_t* second, std::ptrdiff_t coverageStride, int rows, int cols,
                     std::uint32_t firstColor, std::uint32_t secondColor, std::ptrdiff_t plane) {
  TWideBlend w;
  w.Low = _mm512_set1_epi32(0x00ff00ff);
  w.High = _mm512_set1_epi16(std::int16_t(0xff00));
  WideHalves(firstColor, First != TColorKind::Any, w.C1br, w.C1g);
  WideHalves(secondColor, Second != TColorKind::Any, w.C2br, w.C2g);
  w.Spread0 = Indices<TIndices::Spread0>();
  w.Spread1 = Indices<TIndices::Spread1>();
  w.Gather = Indices<TIndices::Gather>();
  w.Place0 = Indices<TIndices::Place0>();
  w.Place1 = Indices<TIndices::Place1>();
  const int whole = cols & ~31;
  const __mmask32 last = __mmask32((std::uint64_t(1) << (cols - whole)) - 1);
  for (int r = 0; r < rows;
       ++r, dst += dstStride, first += coverageStride, second += coverageStride) {
    auto* row = reinterpret_cast<std::uint32_t*>(dst);
    for (int i = 0; i < whole; i += 32)
      BlendTwiceGroup<First, Second, Layered, false>(row + i, first + i, second + i, plane, 0, w);
    if (last)
      BlendTwiceGroup<First, Second, Layered, true>(row + whole, first + whole, second + whole,
                                                    plane, last, w);
  }
}

template <TColorKind First, TColorKind Second, bool Layered> struct TAvx512Rows {
  static constexpr TBlendTwiceFunction Blend = BlendTwiceAvx512Rows<First, Second, Layered>;
};

void BlendTwiceAvx512(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* first,
                      const std::uint8_t* second, std::ptrdiff_t coverageStride, int rows, int cols,
                      std::uint32_t firstColor, std::uint32_t secondColor, std::ptrdiff_t plane) {
  (plane ? ForKinds<TAvx512Rows, true> : ForKinds<TAvx512Rows, false>)(firstColor, secondColor)(
      dst, dstStride, first, second, coverageStride, rows, cols, firstColor, secondColor, plane);
}

// Sixteen pixels a group, all four channels (the destination's alpha need not be 255): blue and red
// in one register of 16-bit lanes, green and alpha in another, each pixel's coverage in both
// lanes of it; the row's last columns as one masked group.
template <bool PureColor, bool Masked>
SCRIBOLANT_AVX512 __attribute__((always_inline)) inline void
BlendGroup(std::uint32_t* row, const std::uint8_t* coverage, __mmask16 mask, __m512i spread,
           __m512i cbr, __m512i cga) {
  const __m128i c = Masked ? _mm_maskz_loadu_epi8(mask, coverage)
                           : _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage));
  if (_mm_testz_si128(c, c)) return;
  const __m512i full = _mm512_set1_epi16(255), low = _mm512_set1_epi32(0x00ff00ff);
  const __m512i a = _mm512_maskz_permutexvar_epi8(EvenBytes, spread, _mm512_castsi128_si512(c));
  const __m512i inv = _mm512_xor_si512(a, full);
  const __m512i d = Masked ? _mm512_maskz_loadu_epi32(mask, row) : _mm512_loadu_si512(row);
  __m512i obr, oga;
  if constexpr (PureColor) { // each lane of the colour 0 or 255: its product is 0 or a
    obr = _mm512_and_si512(a, cbr);
    oga = _mm512_and_si512(a, cga);
  } else {
    obr = ByteMul32(cbr, a);
    oga = ByteMul32(cga, a);
  }
  const __m512i br = _mm512_add_epi16(obr, ByteMul32(_mm512_and_si512(d, low), inv));
  const __m512i ga = _mm512_add_epi16(oga, ByteMul32(_mm512_srli_epi16(d, 8), inv));
  const __m512i result = _mm512_or_si512(br, _mm512_slli_epi16(ga, 8));
  if constexpr (Masked)
    _mm512_mask_storeu_epi32(row, mask, result);
  else
    _mm512_storeu_si512(row, result);
}

template <bool PureColor>
SCRIBOLANT_AVX512 void BlendAvx512Rows(std::uint8_t* dst, std::ptrdiff_t dstStride,
                                       const std::uint8_t* coverage, std::ptrdiff_t coverageStride,
                                       int rows, int cols, std::uint32_t color) {
  const __m512i spread = Indices<TIndices::Spread0>();
  const __m512i cbr = _mm512_set1_epi32(int(color & 0x00ff00ffu));
  const __m512i cga = _mm512_set1_epi32(int((color >> 8) & 0x00ff00ffu));
  const int whole = cols & ~15;
  const __mmask16 last = __mmask16((1u << (cols - whole)) - 1);
  for (int r = 0; r < rows; ++r, dst += dstStride, coverage += coverageStride) {
    auto* row = reinterpret_cast<std::uint32_t*>(dst);
    for (int i = 0; i < whole; i += 16)
      BlendGroup<PureColor, false>(row + i, coverage + i, 0, spread, cbr, cga);
    if (last) BlendGroup<PureColor, true>(row + whole, coverage + whole, last, spread, cbr, cga);
  }
}

void BlendAvx512(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* coverage,
                 std::ptrdiff_t coverageStride, int rows, int cols, std::uint32_t color) {
  (Pure(color) ? BlendAvx512Rows<true> : BlendAvx512Rows<false>)(dst, dstStride, coverage,
                                                                 coverageStride, rows, cols, color);
}
#undef SCRIBOLANT_AVX512
#endif

TBlendFunction FunctionFor(TBlendInstructions instructions) {
  switch (instructions) {
#if defined(SCRIBOLANT_X86)
  case TBlendInstructions::Avx512:
    return BlendAvx512;
  case TBlendInstructions::Avx2:
    return BlendAvx2;
  case TBlendInstructions::Sse2:
    return BlendSse2;
#endif
  default:
    return BlendScalar;
  }
}

TBlendTwiceFunction TwiceFunctionFor(TBlendInstructions instructions) {
  switch (instructions) {
#if defined(SCRIBOLANT_X86)
  case TBlendInstructions::Avx512:
    return BlendTwiceAvx512;
  case TBlendInstructions::Avx2:
    return BlendTwiceAvx2;
  case TBlendInstructions::Sse2:
    return BlendTwiceSse2;
#endif
  default:
    return BlendTwiceScalar;
  }
}

TBlendInstructions Widest() {
  const std::vector<TBlendInstructions> all = AvailableBlendInstructions();
  return all.back();
}

TBlendInstructions Chosen = Widest();
TBlendFunction ChosenFunction = FunctionFor(Chosen);
TBlendTwiceFunction ChosenTwiceFunction = TwiceFunctionFor(Chosen);

} // namespace

std::vector<TBlendInstructions> AvailableBlendInstructions() {
  std::vector<TBlendInstructions> all{TBlendInstructions::Scalar};
#if defined(SCRIBOLANT_X86)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("sse2")) all.push_back(TBlendInstructions::Sse2);
  if (__builtin_cpu_supports("sse2") && __builtin_cpu_supports("avx2"))
    all.push_back(TBlendInstructions::Avx2);
  if (all.back() == TBlendInstructions::Avx2 && __builtin_cpu_supports("avx512f") &&
      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512vbmi"))
    all.push_back(TBlendInstructions::Avx512);
#endif
  return all;
}

TBlendInstructions BlendInstructions() {
  return Chosen;
}

void SetBlendInstructions(TBlendInstructions instructions) {
  Chosen = instructions;
  ChosenFunction = FunctionFor(instructions);
  ChosenTwiceFunction = TwiceFunctionFor(instructions);
}

const char* BlendInstructionsName(TBlendInstructions instructions) {
  switch (instructions) {
  case TBlendInstructions::Avx512:
    return "AVX-512VBMI";
  case TBlendInstructions::Avx2:
    return "AVX2";
  case TBlendInstructions::Sse2:
    return "SSE2";
  default:
    return "scalar";
  }
}

void BlendMask(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* coverage,
               std::ptrdiff_t coverageStride, int rows, int cols, std::uint32_t color) {
  if (rows <= 0 || cols <= 0) return; // a kernel's last group would count back from cols
  ChosenFunction(dst, dstStride, coverage, coverageStride, rows, cols, color);
}

} // namespace Scribolant::Internal

namespace Scribolant::Internal {
void BlendMaskTwice(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* first,
                    const std::uint8_t* second, std::ptrdiff_t coverageStride, int rows, int cols,
                    std::uint32_t firstColor, std::uint32_t secondColor, std::ptrdiff_t plane) {
  if (rows <= 0 || cols <= 0) return;
  ChosenTwiceFunction(dst, dstStride, first, second, coverageStride, rows, cols, firstColor,
                      secondColor, plane);
}
} // namespace Scribolant::Internal
