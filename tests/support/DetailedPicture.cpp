/*
 * Builds a repeatable test picture: red ramps across, green down and blue along the diagonal, each
 * under noise from a generator whose state restarts on every call.
 */
#include "DetailedPicture.h"

#include <algorithm>
#include <cstdint>

QImage DetailedPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  std::uint32_t state = 12345;
  auto noise = [&state] {
    state = state * 1664525u + 1013904223u;
    return int(state >> 28); // 0..15
  };
  // A side of one pixel would otherwise make the ramps divide by zero.
  const int xSpan = std::max(1, width - 1), ySpan = std::max(1, height - 1);
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int r = (x * 255 / xSpan + noise()) & 0xFF;
      const int g = (y * 255 / ySpan + noise()) & 0xFF;
      const int b = ((x + y) * 2 + noise() * 4) & 0xFF;
      row[x] = qRgb(r, g, b);
    }
  }
  return image;
}
