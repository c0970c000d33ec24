/*
 * Grows a rectangle, refusing results outside int, and tests points against half-open edges.
 */
#include <Scribolant/Geometry.h>

#include <limits>

namespace {
bool Fits(long long v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}
} // namespace

bool InflateRect(TRect& rect, int dx, int dy) {
  // The 0LL widens each sum to long long, so it cannot overflow before Fits checks it; failure
  // leaves rect unchanged.
  const long long l = 0LL + rect.Left - dx, t = 0LL + rect.Top - dy;
  const long long r = 0LL + rect.Right + dx, b = 0LL + rect.Bottom + dy;
  if (!Fits(l) || !Fits(t) || !Fits(r) || !Fits(b)) return false;
  rect = {int(l), int(t), int(r), int(b)};
  return true;
}

bool PtInRect(const TRect& rect, const TPoint& point) {
  return rect.Left <= point.X && point.X < rect.Right && rect.Top <= point.Y &&
         point.Y < rect.Bottom;
}
