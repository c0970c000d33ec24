#include "CopyRecord.h"

namespace Scribolant::Internal {

namespace {
// Past this many rectangles (a few thousand captions with their handles), or half the copy's
// area, copying it all again is cheaper.
constexpr std::size_t MostRectangles = 4096;

long long Area(const QRect& r) {
  return static_cast<long long>(r.width()) * r.height();
}
} // namespace

void TCopyRecord::Drew(const QRect& area) {
  if (Everything) return;
  const QRect r = area.intersected(To);
  if (r.isEmpty()) return;
  // A drawing next to the last one (a shadow and its text, the sides of a handle) widens that one
  // when the box of both is no larger than the two apart.
  const QRect both = Drawn.empty() ? QRect() : Drawn.back().united(r);
  if (!Drawn.empty() && Area(both) <= Area(Drawn.back()) + Area(r)) {
    DrawnArea += Area(both) - Area(Drawn.back());
    Drawn.back() = both;
  } else {
    Drawn.push_back(r);
    DrawnArea += Area(r);
  }
  if (Drawn.size() > MostRectangles || 2 * DrawnArea > Area(To)) {
    Everything = true;
    Drawn.clear();
    DrawnArea = 0;
  }
}

} // namespace Scribolant::Internal
