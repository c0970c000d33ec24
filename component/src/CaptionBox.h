#pragma once
#include <Scribolant/Geometry.h>
#include <Scribolant/MyShape.h>

#include <string>

namespace Scribolant::Internal {

// The second point of a caption: the far corner of the box its text needs on its canvas, in the
// font the canvas holds.
inline void FitBox(TMyShape& shape) {
  if (shape.Points.size() < 2) shape.Points.resize(2, shape.GetPoint(0));
  const std::string& text = shape.Caption;
  shape.Points[1] = Point(ClampToInt(0LL + shape.Points[0].X + shape.Canvas->TextWidth(text)),
                          ClampToInt(0LL + shape.Points[0].Y + shape.Canvas->TextHeight(text)));
}

} // namespace Scribolant::Internal
