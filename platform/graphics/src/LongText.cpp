#include "LongText.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>

namespace Scribolant::Internal {

namespace {
// One piece's advance. The toolkit's sum within a piece overflows too when its glyphs are huge:
// such a piece is measured in parts small enough (the toolkit's own drawing of it is wrong then
// anyway).
double PieceAdvance(const QFontMetricsF& metrics, std::string_view piece) {
  constexpr double Safe = double(1 << 24); // pixels, half of where the toolkit's sum overflows
  const double widest = std::max(1.0, metrics.maxWidth());
  const std::size_t most = std::max<std::size_t>(1, std::size_t(Safe / (2 * widest)));
  double sum = 0;
  for (std::size_t at = 0; at < piece.size(); at += most) {
    const std::string_view part = piece.substr(at, most);
    // The toolkit's measure stops at U+009C (it separates variants of a string); drawing does not.
    std::size_t from = 0;
    for (;;) {
      const std::size_t stop = std::min(part.find('\x9c', from), part.size());
      if (stop > from)
        sum += metrics.horizontalAdvance(
            QString::fromLatin1(part.data() + from, qsizetype(stop - from)));
      if (stop == part.size()) break;
      sum += metrics.horizontalAdvance(QChar(0x9C));
      from = stop + 1;
    }
  }
  return sum;
}
} // namespace

bool ShapedInPieces(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x20 && u < 0x7F) || u >= 0xA0;
  });
}

double TextAdvance(const QFont& font, std::string_view text) {
  const QFontMetricsF metrics(font);
  double sum = 0;
  for (std::size_t at = 0; at < text.size(); at += ShapingPiece)
    sum += PieceAdvance(metrics, text.substr(at, ShapingPiece));
  return sum;
}

TTextPart PartWithin(const QFont& font, std::string_view text, double x, double left, double right,
                     double overhang) {
  const QFontMetricsF metrics(font);
  TTextPart part;
  double at = x; // where the piece being looked at starts
  bool started = false;
  for (std::size_t from = 0; from < text.size(); from += ShapingPiece) {
    if (at - overhang >= right) { // this piece and every later one start right of the columns
      part.ReachesRight = true;
      return part;
    }
    const double advance = PieceAdvance(metrics, text.substr(from, ShapingPiece));
    if (!started && at + advance + overhang > left) {
      started = true;
      part.From = from;
      part.Offset = at - x;
    }
    at += advance;
    if (started) part.To = std::min(text.size(), from + ShapingPiece);
  }
  part.Advance = at - x;
  return part;
}

} // namespace Scribolant::Internal
