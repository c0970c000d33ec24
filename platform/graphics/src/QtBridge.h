#pragma once
// Conversions between the library's values and the toolkit's; used inside the platform only.
#include <Scribolant/Color.h>
#include <Scribolant/Geometry.h>

#include <QColor>
#include <QRect>
#include <QString>
#include <algorithm>
#include <string>

namespace Scribolant::Internal {

inline QRgb ToQRgb(TColor color) {
  const TColor c = ColorToRGB(color);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline QColor ToQColor(TColor color) {
  return QColor::fromRgb(ToQRgb(color));
}
inline TColor FromQRgb(QRgb rgb) {
  return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// The rectangle in the toolkit's terms. Corners beyond +-(2^30 - 1) are held there, so that its
// width and height stay within int: no surface is that large.
inline int HeldForQt(int v) {
  constexpr long long limit = (1LL << 30) - 1;
  return int(std::clamp<long long>(v, -limit, limit));
}
inline QRect ToQRect(const TRect& r) {
  const int left = HeldForQt(r.Left), top = HeldForQt(r.Top);
  return QRect(left, top, HeldForQt(r.Right) - left, HeldForQt(r.Bottom) - top);
}

// Text is 8-bit Latin-1 on our side.
inline QString ToQString(const std::string& text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
// Characters outside Latin-1 become '?'; a character outside the basic plane is one '?'.
std::string FromQString(const QString& text);

} // namespace Scribolant::Internal
