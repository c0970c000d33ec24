/*
 * Describes a font by name, height and style, and builds the matching QFont only when QtFont() is
 * first asked for it. Each setter that changes a value drops the built font, so the next call
 * builds a new one. Copies share the built font until one of them changes.
 */
#include "Font.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>

const char* const DefaultFontName = "Sans Serif";

namespace {
// a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
  // The product is taken in double, so it cannot overflow int.
  const double r = double(a) * b / c;
  return int(r < 0 ? -std::floor(-r + 0.5) : std::floor(r + 0.5));
}
constexpr int PixelsPerInch = 96;
} // namespace

// 8 points give 8 * 96 / 72 = 10.67, stored as -11; Size() turns that back into 8.25, rounded to
// 8.
TFont::TFont() : FName(DefaultFontName), FHeight(-MulDiv(8, PixelsPerInch, 72)) {}
TFont::TFont(const TFont& other) = default;
TFont& TFont::operator=(const TFont& other) = default;
TFont::~TFont() = default;

void TFont::SetName(const std::string& name) {
  if (name == FName) return;
  FName = name;
  FQtFont.reset();
}

void TFont::SetHeight(int height) {
  if (height == FHeight) return;
  FHeight = height;
  FQtFont.reset();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, PixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles style) {
  if (style == FStyle) return;
  FStyle = style;
  FQtFont.reset();
}

const QFont& TFont::QtFont() const {
  if (FQtFont) return *FQtFont;
  auto font = std::make_shared<QFont>(QString::fromLatin1(FName.c_str()));
  font->setBold(FStyle.Contains(fsBold));
  font->setItalic(FStyle.Contains(fsItalic));
  font->setUnderline(FStyle.Contains(fsUnderline));
  font->setStrikeOut(FStyle.Contains(fsStrikeOut));
  if (FHeight < 0) {
    font->setPixelSize(-FHeight);
  } else if (FHeight > 0) {
    // A positive height is the whole cell: scale the character height to fit it.
    font->setPixelSize(100);
    const QFontMetricsF m(*font);
    const double cell = m.ascent() + m.descent();
    // If ascent plus descent measure 125 at 100 pixels, a height of 20 gives 20 * 100 / 125 = 16
    // pixels.
    font->setPixelSize(std::max(1, int(std::lround(FHeight * 100.0 / (cell > 0 ? cell : 100)))));
  } else {
    font->setPixelSize(MulDiv(8, PixelsPerInch, 72));
  }
  FQtFont = std::move(font);
  return *FQtFont;
}
