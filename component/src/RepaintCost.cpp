#include "RepaintCost.h"

namespace Scribolant::Internal {

namespace {
double AreaOf(const TRect& r) {
  if (r.Left >= r.Right || r.Top >= r.Bottom) return 0;
  return (double(r.Right) - r.Left) * (double(r.Bottom) - r.Top);
}
} // namespace

void TRepaintCost::Add(const TRect& reach) {
  if (AreaOf(reach) == 0) return;
  Count += 1;
  Width += double(reach.Right) - reach.Left;
  Height += double(reach.Bottom) - reach.Top;
  Area += AreaOf(reach);
}

TRepaintCost TRepaintCost::For(const TRect& picture) const {
  TRepaintCost c = *this;
  const double area = AreaOf(picture);
  if (Count > 0 && area > 0) {
    c.Density = Count / area;
    c.MeanWidth = Width / Count;
    c.MeanHeight = Height / Count;
    c.Depth = Area / area;
  }
  return c;
}

double TRepaintCost::Of(const TRect& r) const {
  // Measured here: drawing a caption met costs about as much as blending a thousand of its pixels;
  // copying a pixel back, a quarter of blending one.
  constexpr double PixelShare = 1.0 / 1000, CopyShare = 0.25;
  const double w = double(r.Right) - r.Left, h = double(r.Bottom) - r.Top;
  return Density * (w + MeanWidth) * (h + MeanHeight) + PixelShare * (Depth + CopyShare) * w * h;
}

} // namespace Scribolant::Internal
