#pragma once
// Platform side: texts too long for the toolkit's own measures. The toolkit shapes a line of plain
// text in pieces of 4,096 characters from its start, each on its own, and sums their advances in
// 26.6 fixed point, which overflows past 2^25 pixels. Measured piece by piece and summed in a
// double, a text's advance is the toolkit's wherever the toolkit's does not overflow, and defined
// where it does; and the part of a long text that can reach a picture can be drawn on its own,
// from a piece's start, giving the pixels of the whole text drawn.
#include <QFont>
#include <cstddef>
#include <string_view>

namespace Scribolant::Internal {

// The characters the toolkit shapes on their own, in a text that it shapes in such pieces.
constexpr std::size_t ShapingPiece = 4096;

// Whether the toolkit shapes the text in pieces of ShapingPiece characters from its start:
// printable Latin-1 only (a tab, a line break or another control begins pieces of its own).
bool ShapedInPieces(std::string_view text);

// The advance of everything drawText draws for the text, in pixels.
double TextAdvance(const QFont& font, std::string_view text);

// The part of a text, drawn with its start at x, whose glyphs can reach columns left..right-1 when
// each glyph's ink lies within `overhang` of its advance: characters From..To-1, the first of them
// at x + Offset. Only for a text ShapedInPieces; From and To are the starts of pieces (or the end).
struct TTextPart {
  std::size_t From = 0, To = 0;
  double Offset = 0;
  bool ReachesRight = false; // the text goes on past right (+ overhang); else:
  double Advance = 0;        // the whole text's advance
};
TTextPart PartWithin(const QFont& font, std::string_view text, double x, double left, double right,
                     double overhang);

} // namespace Scribolant::Internal
