#pragma once
// Platform side: lines of text shaped once in a font and kept with the font (TFont::LaidOut), so
// that drawing one again costs only the blending of its glyphs. Only TFont and TCanvas use this.
#include <QImage>
#include <QRawFont>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Scribolant::Internal {

// The coverage of one glyph at one sub-pixel position, exactly as the toolkit blends it, and where
// its top-left corner lies from the glyph's pen position rounded down to whole pixels.
struct TGlyphMask {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<std::uint8_t> Coverage; // Width x Height, row by row
};

// The glyph masks of one font, each made once, on first use, by letting the toolkit draw the glyph.
class TGlyphMasks {
public:
  // None when the glyph is not drawn as plain grey coverage (colour anti-aliasing, say), or when
  // the font holds too many masks already.
  const TGlyphMask* Find(const QRawFont& font, quint32 glyph, QPointF position);

private:
  std::vector<QRawFont> FFonts; // the faces seen, numbered in the keys
  std::unordered_map<std::uint64_t, std::unique_ptr<TGlyphMask>> FMasks; // null: cannot be had
};

// A glyph of a line: its mask and where the mask's top-left corner lies from the line's baseline
// start.
struct TPlacedGlyph {
  const TGlyphMask* Mask;
  int X, Y;
};

struct TLaidOutText {
  // Blended: the line is drawn from its glyphs' masks, which give QPainter::drawText's pixels
  // (checked when the line was laid out). Otherwise drawText draws it.
  bool Blended = false;
  std::vector<TPlacedGlyph> Glyphs;
  int Width = 0; // the advance, as the font's metrics measure the text
};

// Shapes the text as one line and takes its glyphs' masks.
TLaidOutText LayOut(const QFont& font, const QString& text, TGlyphMasks& masks);
// Draws the glyphs of a blended line in an opaque colour onto an RGB32 image, the baseline starting
// at (x, y); what lies outside the image is left out.
void BlendGlyphs(QImage& image, int x, int y, const TLaidOutText& text, QRgb color);

// Whether fonts keep laid-out texts; on unless switched off. Off, every TextOut shapes the text
// afresh and draws it with QPainter::drawText. The pixels are the same either way.
void SetTextLayoutCache(bool on);
bool TextLayoutCache();

} // namespace Scribolant::Internal
