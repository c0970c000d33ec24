#include <Scribolant/Font.h>

#include "LaidOutText.h"
#include "QtBridge.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>

using namespace Scribolant;
using namespace Scribolant::Internal;

const char* const Scribolant::DefaultFontName = "Sans Serif";

namespace {
// a * b / c rounded half away from zero, held to -limit..limit (b and c positive). Exact in a
// double for every int a, b and c.
int MulDiv(int a, int b, int c, int limit) {
  const double r = double(a) * b / c;
  const double rounded = r < 0 ? -std::floor(-r + 0.5) : std::floor(r + 0.5);
  return int(std::clamp(rounded, -double(limit), double(limit)));
}
constexpr int PixelsPerInch = 96;
} // namespace

// What the toolkit makes of one set of attributes. Copies of a font share it; changing an
// attribute gives the font a new one, so nothing kept here is ever stale.
struct TFont::TShared {
  // Font, Ascent and Height: made once, by whichever thread comes first.
  std::atomic<bool> Ready{false};
  std::once_flag Made;
  std::unique_ptr<QFont> Font;
  int Ascent = -1;
  int Height = -1;
  TFontTexts Texts; // laid-out lines and their glyphs' masks
};

// Every default font has the same attributes, so they all share one toolkit side. It is never
// released: it may hold toolkit objects, and those must not outlive the application object.
const std::shared_ptr<TFont::TShared>& TFont::DefaultShared() {
  static const auto* shared = new std::shared_ptr<TShared>(std::make_shared<TShared>());
  return *shared;
}

TFont::TFont()
    : FName(DefaultFontName), FHeight(-MulDiv(8, PixelsPerInch, 72, MaxFontHeight)),
      FShared(DefaultShared()) {}
TFont::TFont(const TFont& other) = default;
// A canvas is given its font before every caption's draw, mostly the very font it has: then only
// the colour and the character set can differ (every other attribute changes the toolkit side),
// and nothing is copied or counted.
TFont& TFont::operator=(const TFont& other) {
  if (FShared != other.FShared) {
    FName = other.FName;
    FHeight = other.FHeight;
    FStyle = other.FStyle;
    FShared = other.FShared;
  }
  FColor = other.FColor;
  FCharset = other.FCharset;
  return *this;
}
TFont::~TFont() = default;

void TFont::SetName(const std::string& name) {
  if (name == FName) return;
  FName = name;
  FShared = std::make_shared<TShared>();
}

void TFont::SetHeight(int height) {
  height = std::clamp(height, -MaxFontHeight, MaxFontHeight);
  if (height == FHeight) return;
  FHeight = height;
  FShared = std::make_shared<TShared>();
}

int TFont::Size() const {
  return -MulDiv(FHeight, 72, PixelsPerInch, INT_MAX);
}

void TFont::SetSize(int points) {
  // Held to the largest height here, so that no size leaves the type on the way.
  SetHeight(-MulDiv(points, PixelsPerInch, 72, MaxFontHeight));
}

void TFont::SetStyle(TFontStyles style) {
  if (style == FStyle) return;
  FStyle = style;
  FShared = std::make_shared<TShared>();
}

const QFont& TFont::QtFont() const {
  TShared& shared = *FShared;
  if (!shared.Ready.load(std::memory_order_acquire))
    std::call_once(shared.Made, [&] {
      MakeQtFont(shared);
      shared.Ready.store(true, std::memory_order_release);
    });
  return *shared.Font;
}

void TFont::MakeQtFont(TShared& shared) const {
  auto font = std::make_unique<QFont>(QString::fromLatin1(FName.c_str()));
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
    const double pixels = std::round(FHeight * 100.0 / (cell > 0 ? cell : 100));
    font->setPixelSize(int(std::clamp(pixels, 1.0, double(MaxFontHeight))));
  } else {
    font->setPixelSize(MulDiv(8, PixelsPerInch, 72, MaxFontHeight));
  }
  const QFontMetrics metrics(*font);
  shared.Ascent = metrics.ascent();
  shared.Height = metrics.height();
  shared.Font = std::move(font);
}

int TFont::Ascent() const {
  QtFont();
  return FShared->Ascent;
}

int TFont::LineHeight() const {
  QtFont();
  return FShared->Height;
}

const TLaidOutText* TFont::LaidOut(const std::string& text) const {
  const QFont& font = QtFont();
  return FShared->Texts.Find(font, text);
}
