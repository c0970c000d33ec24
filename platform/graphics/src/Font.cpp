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
#include <utility>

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

// One set of attributes and what the toolkit makes of them. Copies of a font share it; changing an
// attribute gives the font a new one, so nothing kept here is ever stale.
struct TFont::TShared {
  TShared(std::string name, int height, TFontStyles style)
      : Name(std::move(name)), FontHeight(height), Style(style) {}

  const std::string Name;
  const int FontHeight;
  const TFontStyles Style;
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
  static const auto* shared = new std::shared_ptr<TShared>(std::make_shared<TShared>(
      DefaultFontName, -MulDiv(8, PixelsPerInch, 72, MaxFontHeight), TFontStyles{}));
  return *shared;
}

TFont::TFont() : FShared(DefaultShared()) {}
TFont::TFont(const TFont& other) noexcept = default;
// A canvas is given its font before every caption's draw, mostly the very font it has: then only
// the colour and the character set can differ, and nothing is counted.
TFont& TFont::operator=(const TFont& other) noexcept {
  if (FShared != other.FShared) FShared = other.FShared;
  FColor = other.FColor;
  FCharset = other.FCharset;
  return *this;
}
TFont::TFont(TFont&& other) noexcept = default;
TFont& TFont::operator=(TFont&& other) noexcept = default;
TFont::~TFont() = default;

TFont::TShared& TFont::Shared() const {
  return FShared ? *FShared : *DefaultShared();
}

bool TFont::SameFace(const TFont& a, const TFont& b) {
  const TShared &x = a.Shared(), &y = b.Shared();
  return &x == &y || (x.FontHeight == y.FontHeight && x.Style == y.Style && x.Name == y.Name);
}

std::string TFont::Name() const {
  return Shared().Name;
}

void TFont::SetName(const std::string& name) {
  if (name == Shared().Name) return;
  FShared = std::make_shared<TShared>(name, Height(), Style());
}

int TFont::Height() const {
  return Shared().FontHeight;
}

void TFont::SetHeight(int height) {
  height = std::clamp(height, -MaxFontHeight, MaxFontHeight);
  if (height == Height()) return;
  FShared = std::make_shared<TShared>(Shared().Name, height, Style());
}

int TFont::Size() const {
  return -MulDiv(Height(), 72, PixelsPerInch, INT_MAX);
}

void TFont::SetSize(int points) {
  // Held to the largest height here, so that no size leaves the type on the way.
  SetHeight(-MulDiv(points, PixelsPerInch, 72, MaxFontHeight));
}

TFontStyles TFont::Style() const {
  return Shared().Style;
}

void TFont::SetStyle(TFontStyles style) {
  if (style == Style()) return;
  FShared = std::make_shared<TShared>(Shared().Name, Height(), style);
}

const QFont& TFont::QtFont() const {
  TShared& shared = Shared();
  if (!shared.Ready.load(std::memory_order_acquire))
    std::call_once(shared.Made, [&] {
      MakeQtFont(shared);
      shared.Ready.store(true, std::memory_order_release);
    });
  return *shared.Font;
}

void TFont::MakeQtFont(TShared& shared) {
  const int height = shared.FontHeight;
  auto font = std::make_unique<QFont>(QString::fromLatin1(shared.Name.c_str()));
  font->setBold(shared.Style.Contains(fsBold));
  font->setItalic(shared.Style.Contains(fsItalic));
  font->setUnderline(shared.Style.Contains(fsUnderline));
  font->setStrikeOut(shared.Style.Contains(fsStrikeOut));
  if (height < 0) {
    font->setPixelSize(-height);
  } else if (height > 0) {
    // A positive height is the whole cell: scale the character height to fit it.
    font->setPixelSize(100);
    const QFontMetricsF m(*font);
    const double cell = m.ascent() + m.descent();
    const double pixels = std::round(height * 100.0 / (cell > 0 ? cell : 100));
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
  return Shared().Ascent;
}

int TFont::LineHeight() const {
  QtFont();
  return Shared().Height;
}

const TLaidOutText* TFont::LaidOut(const std::string& text) const {
  const QFont& font = QtFont();
  return Shared().Texts.Find(font, text);
}

const TLaidOutText* TFont::LaidOut(const std::string& text, const void* line,
                                   std::uint32_t mark) const {
  const QFont& font = QtFont();
  return Shared().Texts.Find(font, text, MarkedLine(line, mark));
}
