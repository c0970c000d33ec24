#pragma once
// The cost model by which a repaint decides whether two damaged rectangles are repainted as the box
// of both or apart.
#include <Scribolant/Geometry.h>

namespace Scribolant::Internal {

// What repainting a rectangle of the picture costs, in captions drawn, from what the captions'
// reaches are like: each caption that reaches into it is drawn once (about as many as the
// rectangle widened by a caption's mean reach holds at their mean density), and each of its pixels
// is copied back and blended by as many captions as lie over a pixel on average, at a small share
// of a caption's draw each.
struct TRepaintCost {
  double Count = 0, Width = 0, Height = 0, Area = 0; // the sums over the captions' reaches
  double Density = 0, MeanWidth = 0, MeanHeight = 0, Depth = 0;

  void Add(const TRect& reach);
  // With the sums' means over that picture.
  TRepaintCost For(const TRect& picture) const;
  double Of(const TRect& r) const;
};

} // namespace Scribolant::Internal
