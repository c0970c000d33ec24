#include "Scene.h"

#include <Scribolant/Font.h>

namespace bench {

QImage Picture() {
  QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
  for (int y = 0; y < PictureHeight; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < PictureWidth; ++x)
      row[x] = qRgb((x * 7 + y * 3) & 255, (y * 5 + (x >> 2)) & 255, (x ^ y) & 255);
  }
  return image;
}

std::string Text(int number) {
  std::string digits = std::to_string(number);
  return "Scribolant " + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

std::vector<Caption> Captions(int n) {
  std::vector<Caption> out;
  out.reserve(std::size_t(n));
  std::uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % std::uint32_t(range));
  };
  for (int i = 0; i < n; ++i)
    out.push_back({QPoint(next(PictureWidth - 120), next(PictureHeight - 30)), Text(i + 1)});
  return out;
}

QFont CaptionFont() {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(FontHeight);
  return font.QtFont();
}

} // namespace bench
