#pragma once
#include <Scribolant/Color.h>

#include <cstdint>
#include <memory>
#include <string>

class QFont;
class QPaintDevice;
namespace Scribolant::Internal {
struct TLaidOutText;
} // namespace Scribolant::Internal

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of TFontStyle.
class TFontStyles {
public:
  TFontStyles() = default;
  TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (auto s : styles)
      FBits |= std::uint8_t(1u << s);
  }
  bool Contains(TFontStyle s) const { return (FBits & (1u << s)) != 0; }
  friend bool operator==(TFontStyles, TFontStyles) = default;

private:
  std::uint8_t FBits = 0;
};

using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

// A font by name, height and style. Height is in pixels: a negative height is the character height
// without internal leading, a positive one the full cell height. Size is in points at 96 pixels per
// inch: Height = -round(Size * 96 / 72). Either is held to a height of MaxFontHeight pixels.
//
// The name, height and style live in the toolkit side that copies of a font share: a font is a
// pointer to it, its colour and its character set, so that every caption can afford one.
class TFont {
public:
  TFont();
  TFont(const TFont& other) noexcept;
  TFont& operator=(const TFont& other) noexcept;
  // Without counting the shared side: the font moved from is then the default font, in its
  // colour and character set.
  TFont(TFont&& other) noexcept;
  TFont& operator=(TFont&& other) noexcept;
  ~TFont();

  std::string Name() const;
  void SetName(const std::string& name);
  int Height() const;
  void SetHeight(int height);
  int Size() const;
  void SetSize(int points);
  TColor Color() const { return FColor; }
  void SetColor(TColor color) { FColor = color; }
  TFontStyles Style() const;
  void SetStyle(TFontStyles style);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset charset) { FCharset = charset; }

  // Copies every attribute.
  void Assign(const TFont& source) { *this = source; }
  // Every attribute the same; told at once for copies that share their toolkit side.
  friend bool operator==(const TFont& a, const TFont& b) {
    return a.FColor == b.FColor && a.FCharset == b.FCharset &&
           (a.FShared == b.FShared || SameFace(a, b));
  }

  // The toolkit's font for these attributes (colour aside); built once and kept until they change.
  // Copies of a font share it, and share the metrics and laid-out texts below, until an attribute
  // of one of them changes.
  const QFont& QtFont() const;
  // Platform side. Ascent and height of the font in pixels (fonts are sized in pixels, so these do
  // not depend on the device's resolution).
  int Ascent() const;
  int LineHeight() const;
  // The text laid out in this font, kept for the next call. Kept lines are bounded by their bytes
  // for the whole process, those not used lately dropped first; the answer is none for a text
  // too long to keep, which the caller then draws or measures afresh. Called with the text cache's
  // lock held (LaidOutText.h), which guards the line for as long as it is held.
  const Scribolant::Internal::TLaidOutText* LaidOut(const std::string& text) const;
  // The same, first trying the line at `line` with its `mark` (TCanvas's text draws that are told
  // where the text was drawn from last): when that one is still kept and is this font's line of
  // the text, it is the answer without a look at the others. A pair that a draw did not give is
  // told apart but for a chance of one in 2^32 (MarkedLine, LaidOutText.h).
  const Scribolant::Internal::TLaidOutText* LaidOut(const std::string& text, const void* line,
                                                    std::uint32_t mark) const;

private:
  struct TShared;
  static const std::shared_ptr<TShared>& DefaultShared();
  static void MakeQtFont(TShared& shared);
  // The same name, height and style.
  static bool SameFace(const TFont& a, const TFont& b);
  // FShared's, or the default font's when it has none (moved from).
  TShared& Shared() const;

  // The name, height and style and what the toolkit makes of them: made anew when one changes.
  std::shared_ptr<TShared> FShared;
  TColor FColor = clBlack;
  TFontCharset FCharset = DEFAULT_CHARSET;
};

namespace Scribolant {
// The face that a new font gets: the toolkit's default sans-serif face.
extern const char* const DefaultFontName;
// The largest height of a font, in pixels, either sign; a larger one, or a size that gives one,
// is held to it. The toolkit's metrics break down from a little beyond twice this height.
constexpr int MaxFontHeight = 8192;
} // namespace Scribolant
