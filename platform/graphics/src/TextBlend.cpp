/*
 * Blends one solid colour into 32-bit pixels through a mask of 8-bit coverage, with a scalar, an
 * SSE2 and an AVX2 routine that round alike and so give the same pixels. At static initialisation
 * the widest instruction set that the processor reports is chosen, and its routine is kept in a
 * function pointer. BlendMask calls through that pointer, so drawing pays no test of the
 * processor. SetBlendInstructions switches the routine for the whole process. The vector routines
 * hand the pixels left at a row's end to the scalar one.
 */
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
  // Two channels are multiplied at once, each with 16 bits of room. The largest sum, 65025 + 254 +
  // 128 = 65407, still fits, so nothing carries into the neighbouring channel. For 200 at 128:
  // 25600 + 100 + 128 = 25828, and its high byte is 100.
  std::uint32_t t = (x & 0xff00ffu) * a;
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  // The other two channels keep their result in the high byte, which is already their place in the
  // pixel, so they are masked without the shift that t needs.
  x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return x | t;
}

// The raster engine's blend of an opaque colour at a coverage: colour * a + pixel * (255 - a),
// each product rounded on its own. Exact at 0 and 255 too, so no case needs a branch.
inline std::uint32_t Blend(std::uint32_t pixel, std::uint32_t color, std::uint32_t a) {
  // The plain addition cannot carry between channels: the two rounded products come to at most a +
  // (255 - a) = 255. Colour 200 over pixel 100 at coverage 128 gives 100 + 50 = 150.
  return ByteMul(color, a) + ByteMul(pixel, 255 - a);
}

inline void BlendRowScalar(std::uint32_t* dst, const std::uint8_t* coverage, int n,
                           std::uint32_t color) {
  for (int i = 0; i < n; ++i)
    if (coverage[i]) dst[i] = Blend(dst[i], color, coverage[i]);
}

void BlendScalar(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* coverage,
                 std::ptrdiff_t coverageStride, int rows, int cols, std::uint32_t color) {
  // Strides count bytes, not pixels, so the row pointer advances as bytes and is cast afresh for
  // each row.
  for (int r = 0; r < rows; ++r, dst += dstStride, coverage += coverageStride)
    BlendRowScalar(reinterpret_cast<std::uint32_t*>(dst), coverage, cols, color);
}

#if defined(SCRIBOLANT_X86)
// ByteMul for eight 16-bit channels.
inline __m128i ByteMul16(__m128i x, __m128i a) {
  __m128i t = _mm_mullo_epi16(x, a);
  t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_set1_epi16(0x80)), 8);
}

// The target attribute lets this function use the instructions whatever the rest of the build is
// set to, so it must run only on a processor that has them.
__attribute__((target("sse2"))) void BlendSse2(std::uint8_t* dst, std::ptrdiff_t dstStride,
                                               const std::uint8_t* coverage,
                                               std::ptrdiff_t coverageStride, int rows, int cols,
                                               std::uint32_t color) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  // Two copies of the colour widened to 16-bit channels; the same register serves the low and the
  // high pair of pixels.
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero);
  for (int r = 0; r < rows; ++r, dst += dstStride, coverage += coverageStride) {
    auto* row = reinterpret_cast<std::uint32_t*>(dst);
    int i = 0;
    for (; i + 4 <= cols; i += 4) {
      std::int32_t four;
      std::memcpy(&four, coverage + i, 4);
      // Four uncovered pixels would come out unchanged, so they are neither loaded nor written.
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
      // No channel sum exceeds 255, so the saturating pack only narrows, and it puts the low and
      // high pairs back in pixel order.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(rlo, rhi));
    }
    BlendRowScalar(row + i, coverage + i, cols - i, color);
  }
}

// The same steps as ByteMul16 on sixteen channels; the rounding has to stay identical, or pixels
// would differ between instruction sets.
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

template <bool PureColor>
__attribute__((target("avx2"))) void
BlendAvx2Rows(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* coverage,
              std::ptrdiff_t coverageStride, int rows, int cols, std::uint32_t color) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
  // As 16-bit channels: the colour, and for a pure colour the mask of its full channels.
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(color)), zero);
  // A full channel becomes 0xFFFF and an empty one 0, so that ANDing with the coverage yields a or
  // 0. This is used only when PureColor holds.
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
      // The byte shuffle picks only within its own 128-bit half, so all eight coverage bytes are
      // first repeated in both halves; the upper half then takes bytes 4 to 7.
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
      // Unpacking and packing both work within each 128-bit half, so the pack undoes the unpack
      // and the pixels need no reordering.
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_packus_epi16(rlo, rhi));
    }
    // The last 0 to 7 pixels: with 13 columns, eight go through the vector loop and five through
    // here.
    BlendRowScalar(row + i, coverage + i, cols - i, color);
  }
}

void BlendAvx2(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* coverage,
               std::ptrdiff_t coverageStride, int rows, int cols, std::uint32_t color) {
  // Tested once per call, which keeps the choice out of the pixel loop. Opaque black, 0xff000000,
  // is pure; a colour with a channel of 117 is not.
  if (Pure(color))
    BlendAvx2Rows<true>(dst, dstStride, coverage, coverageStride, rows, cols, color);
  else
    BlendAvx2Rows<false>(dst, dstStride, coverage, coverageStride, rows, cols, color);
}
#endif

using TBlendFunction = void (*)(std::uint8_t*, std::ptrdiff_t, const std::uint8_t*, std::ptrdiff_t,
                                int, int, std::uint32_t);

TBlendFunction FunctionFor(TBlendInstructions instructions) {
  switch (instructions) {
#if defined(SCRIBOLANT_X86)
  case TBlendInstructions::Avx2:
    return BlendAvx2;
  case TBlendInstructions::Sse2:
    return BlendSse2;
#endif
  default:
    return BlendScalar;
  }
}

// Relies on AvailableBlendInstructions listing the sets from narrowest to widest, and on the list
// never being empty, since Scalar is put in first.
TBlendInstructions Widest() {
  const std::vector<TBlendInstructions> all = AvailableBlendInstructions();
  return all.back();
}

// The order of these two definitions matters: variables in one file are initialised from top to
// bottom, and ChosenFunction is derived from Chosen.
TBlendInstructions Chosen = Widest();
TBlendFunction ChosenFunction = FunctionFor(Chosen);

} // namespace

std::vector<TBlendInstructions> AvailableBlendInstructions() {
  std::vector<TBlendInstructions> all{TBlendInstructions::Scalar};
#if defined(SCRIBOLANT_X86)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("sse2")) all.push_back(TBlendInstructions::Sse2);
  if (__builtin_cpu_supports("sse2") && __builtin_cpu_supports("avx2"))
    all.push_back(TBlendInstructions::Avx2);
#endif
  return all;
}

TBlendInstructions BlendInstructions() {
  return Chosen;
}

// The set is not checked against the processor, so pass one that AvailableBlendInstructions
// returned. The two variables change together but without a lock, so no other thread may be
// blending meanwhile.
void SetBlendInstructions(TBlendInstructions instructions) {
  Chosen = instructions;
  ChosenFunction = FunctionFor(instructions);
}

const char* BlendInstructionsName(TBlendInstructions instructions) {
  switch (instructions) {
  case TBlendInstructions::Avx2:
    return "AVX2";
  case TBlendInstructions::Sse2:
    return "SSE2";
  default:
    return "scalar";
  }
}

// Nothing is clipped here: the caller makes sure that rows by cols lies within both buffers. The
// colour's top byte is blended like any other channel rather than read as opacity, so it should be
// 0xff, as BlendPlaced sets it. Zero rows or columns draw nothing.
void BlendMask(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* coverage,
               std::ptrdiff_t coverageStride, int rows, int cols, std::uint32_t color) {
  ChosenFunction(dst, dstStride, coverage, coverageStride, rows, cols, color);
}

} // namespace Scribolant::Internal
