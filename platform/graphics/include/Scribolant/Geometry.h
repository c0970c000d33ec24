#pragma once
#include <climits>

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int x, int y) {
  return {x, y};
}
inline TRect Rect(int left, int top, int right, int bottom) {
  return {left, top, right, bottom};
}

// Grows the rectangle by dx and dy on each side; answers whether it succeeded.
bool InflateRect(TRect& rect, int dx, int dy);
// left <= X < right and top <= Y < bottom.
bool PtInRect(const TRect& rect, const TPoint& point);

namespace Scribolant {
// The value held to the range of int: sums of coordinates are made in long long and held so.
constexpr int ClampToInt(long long v) {
  return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
}
} // namespace Scribolant
