#pragma once
// Platform side: blending a glyph's coverage mask in an opaque colour onto 32-bit pixels, with the
// toolkit's raster engine's own formula, using the widest vector instructions the processor has.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Scribolant::Internal {

enum class TBlendInstructions { Scalar, Sse2, Avx2, Avx512 };

// Blends rows x cols pixels: dst rows are dstStride bytes apart, coverage rows coverageStride
// bytes apart. When cols is a multiple of 8 no row is read or written past cols; where rows or
// cols is not positive nothing is read or written.
void BlendMask(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* coverage,
               std::ptrdiff_t coverageStride, int rows, int cols, std::uint32_t color);

// Blends each pixel twice, first by `first`'s coverage in firstColor and then by `second`'s in
// secondColor: the pixels of two BlendMask calls, in one pass. Both coverages have rows
// coverageStride bytes apart; as for BlendMask, a cols that is a multiple of 8 reads and writes
// nothing past cols. With a `plane`, each coverage has a second layer that many bytes on, and each
// pixel is blended four times: firstColor by `first` and by its second layer, then secondColor by
// `second` and by its second layer (four BlendMask calls in turn). The destination's pixels are
// opaque (alpha 255, as on 32-bit RGB surfaces), and stay so.
void BlendMaskTwice(std::uint8_t* dst, std::ptrdiff_t dstStride, const std::uint8_t* first,
                    const std::uint8_t* second, std::ptrdiff_t coverageStride, int rows, int cols,
                    std::uint32_t firstColor, std::uint32_t secondColor, std::ptrdiff_t plane = 0);

// The instruction sets this processor can run, the plainest first, and the one in use (the widest
// unless set). Every one gives the same pixels.
std::vector<TBlendInstructions> AvailableBlendInstructions();
TBlendInstructions BlendInstructions();
void SetBlendInstructions(TBlendInstructions instructions);
const char* BlendInstructionsName(TBlendInstructions instructions);

} // namespace Scribolant::Internal
