#pragma once
#include <cstddef>
#include <memory>

class TCanvas;

namespace Scribolant::Internal {

// Takes a canvas whose bitmap is going and that someone may still hold: it is already bound to no
// surface, and it is kept as such for the rest of the process, so that drawing on it changes
// nothing and measuring with it still works.
void RetireCanvas(std::unique_ptr<TCanvas> canvas) noexcept;

// How many canvases have been kept so.
std::size_t RetiredCanvasCount();

// A bitmap's pixel buffer changed from `before` bytes to `after` bytes (0 when it has none).
void AccountPixelBytes(std::size_t before, std::size_t after);

// The bytes of the pixel buffers that the live bitmaps hold, as of each one's last resize or load.
std::size_t PixelBytesInUse();

} // namespace Scribolant::Internal
