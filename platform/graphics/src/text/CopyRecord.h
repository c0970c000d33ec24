#pragma once
// Platform side: what the last whole block copy onto a canvas's surface left there, so that the
// same copy made again copies only what has been drawn over since; everywhere else the pixels
// are still the source's. An image's QImage::cacheKey() changes with every write access to its
// pixels, so keys that compare equal show that neither image was written otherwise than through
// the canvas, and the canvas tells the record each rectangle it drew.
#include <QRect>
#include <vector>

namespace Scribolant::Internal {

struct TCopyRecord {
  qint64 SourceKey = 0;  // the source as it was copied
  qint64 SurfaceKey = 0; // the surface after the canvas last drew on it
  QRect From, To;        // the copy's rectangles on the source and on the surface
  // What has been drawn within To since, unless there was too much to list: then everything.
  std::vector<QRect> Drawn;
  long long DrawnArea = 0; // the sum of their areas
  bool Everything = false;

  // Notes that the canvas drew within `area`.
  void Drew(const QRect& area);
};

} // namespace Scribolant::Internal
