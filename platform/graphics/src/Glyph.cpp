/*
 * Keys out a glyph's background on a 32-bit copy, leaving the caller's image unchanged.
 */
#include "Glyph.h"

#include <QImage>

namespace Scribolant::Internal {

QPixmap TransparentGlyph(const QImage& glyph) {
  if (glyph.isNull()) return {};
  QImage image = glyph.convertToFormat(QImage::Format_ARGB32);
  // The mask drops alpha, so pixels of the background colour match whatever their alpha.
  const QRgb background = image.pixel(0, image.height() - 1) & 0x00FFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] & 0x00FFFFFF) == background) row[x] = 0;
  }
  return QPixmap::fromImage(image);
}

} // namespace Scribolant::Internal
