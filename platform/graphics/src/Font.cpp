#include <Scribolant/Font.h>

#include "LaidOutText.h"
#include "QtBridge.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <list>
#include <string_view>
#include <unordered_map>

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

// How many laid-out texts a font keeps: enough for every caption of a crowded picture, little
// memory (a few hundred bytes each).
constexpr std::size_t LaidOutTextsKept = 4096;
// A kept text is dropped for a new one only when it has not been asked for in this many requests
// to the font (some hundred repaints of a busy picture). So a picture with more texts than are
// kept draws the ones kept from their layouts and the others afresh, instead of laying out every
// text again at each repaint, while texts no longer drawn make room in time.
constexpr std::uint64_t UnusedFor = 64 * LaidOutTextsKept;
} // namespace

// What the toolkit makes of one set of attributes. Copies of a font share it; changing an
// attribute gives the font a new one, so nothing kept here is ever stale.
struct TFont::TShared {
  std::unique_ptr<QFont> Font;
  int Ascent = -1;
  int Height = -1;
  // Laid-out texts, the most recently used first, and an index into them; each with the value of
  // Uses when it was last asked for.
  struct Entry {
    const std::string Text;
    TLaidOutText Laid;
    std::uint64_t LastUsed;
  };
  std::list<Entry> Texts;
  std::uint64_t Uses = 0;
  std::unordered_map<std::string_view, std::list<Entry>::iterator> Index;
  TGlyphMasks Masks; // of every glyph drawn from these texts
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
TFont& TFont::operator=(const TFont& other) = default;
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
  if (shared.Font) return *shared.Font;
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
  return *shared.Font;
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
  TShared& shared = *FShared;
  const std::uint64_t now = ++shared.Uses;
  if (auto found = shared.Index.find(text); found != shared.Index.end()) {
    shared.Texts.splice(shared.Texts.begin(), shared.Texts, found->second);
    found->second->LastUsed = now;
    return &found->second->Laid;
  }
  if (shared.Texts.size() >= LaidOutTextsKept) {
    if (now - shared.Texts.back().LastUsed < UnusedFor) return nullptr;
    shared.Index.erase(shared.Texts.back().Text);
    shared.Texts.pop_back();
  }
  shared.Texts.push_front({text, LayOut(QtFont(), ToQString(text), shared.Masks), now});
  shared.Index.emplace(shared.Texts.front().Text, shared.Texts.begin());
  return &shared.Texts.front().Laid;
}
