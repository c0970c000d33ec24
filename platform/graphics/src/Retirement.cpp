#include "Retirement.h"

#include <Scribolant/Canvas.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {
std::atomic<std::size_t> PixelBytes{0};

struct TRetired {
  std::mutex Lock;
  std::vector<std::unique_ptr<TCanvas>> Canvases;
};

// Never released, like the fonts' shared toolkit side: the canvases may be held until the very end
// of the process, and their fonts must not be torn down after the application object.
TRetired& Retired() {
  static auto* retired = new TRetired();
  return *retired;
}
} // namespace

namespace Scribolant::Internal {

void RetireCanvas(std::unique_ptr<TCanvas> canvas) noexcept {
  if (!canvas) return;
  try {
    // The canvas keeps the attributes of its font, not what the toolkit laid out with it: a
    // retired canvas costs the canvas object and little more.
    const TFont* kept = canvas->Font();
    TFont bare;
    bare.SetName(kept->Name());
    bare.SetHeight(kept->Height());
    bare.SetColor(kept->Color());
    bare.SetStyle(kept->Style());
    bare.SetCharset(kept->Charset());
    canvas->SetFont(&bare);
    TRetired& retired = Retired();
    const std::lock_guard<std::mutex> hold(retired.Lock);
    retired.Canvases.push_back(std::move(canvas));
  } catch (...) {
    // Out of memory: the canvas must stay valid all the same.
    (void)canvas.release();
  }
}

std::size_t RetiredCanvasCount() {
  TRetired& retired = Retired();
  const std::lock_guard<std::mutex> hold(retired.Lock);
  return retired.Canvases.size();
}

void AccountPixelBytes(std::size_t before, std::size_t after) {
  PixelBytes.fetch_add(after, std::memory_order_relaxed);
  PixelBytes.fetch_sub(before, std::memory_order_relaxed);
}

std::size_t PixelBytesInUse() {
  return PixelBytes.load(std::memory_order_relaxed);
}

} // namespace Scribolant::Internal
