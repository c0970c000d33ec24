#pragma once
// Glyphs of buttons; used inside the platform only.
#include <QPixmap>
class QImage;

namespace Scribolant::Internal {

// The glyph as a button shows it: every pixel of the colour of its bottom-left pixel is
// transparent. An empty image gives an empty pixmap.
QPixmap TransparentGlyph(const QImage& glyph);

} // namespace Scribolant::Internal
