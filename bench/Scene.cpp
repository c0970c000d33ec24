/*
 * Generates the scene's inputs from fixed formulas, so that repeated calls give the same pixels,
 * positions and words. Picture fills a buffer from PageAligned, while Captions and FreshText both
 * draw on Words with separate ranges of numbers.
 */
#include "Scene.h"

#include <Scribolant/Font.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace bench {

const char* Name(TTexts texts) {
  return texts == TTexts::Distinct ? "distinct" : "repeated";
}

// The pixels are not initialised. The image owns the buffer and hands it to std::free when its
// last shared copy goes.
QImage PageAligned(QSize size) {
  const qsizetype stride = qsizetype(size.width()) * 4;
  // Rounded up to whole pages, as aligned_alloc wants a multiple of the alignment: 300 by 225
  // needs 270,000 bytes and gets 270,336.
  const std::size_t bytes =
      (std::size_t(stride) * std::size_t(size.height()) + 4095) & ~std::size_t(4095);
  auto* pixels = static_cast<uchar*>(std::aligned_alloc(4096, std::max<std::size_t>(bytes, 4096)));
  return QImage(pixels, size.width(), size.height(), stride, QImage::Format_RGB32, std::free,
                pixels);
}

QImage Picture(QSize size) {
  QImage image = PageAligned(size);
  for (int y = 0; y < size.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x)
      row[x] = qRgb((x * 7 + y * 3) & 255, (y * 5 + (x >> 2)) & 255, (x ^ y) & 255);
  }
  return image;
}

namespace {
// 32 syllables: five bits each.
constexpr std::array<const char*, 32> Syllables{
    "ka",  "lo", "mer", "tin", "ra", "so", "vi",  "den", "pa", "lu", "ber",
    "go",  "ni", "sa",  "tor", "el", "mi", "da",  "ven", "ro", "ku", "fa",
    "lin", "te", "zo",  "har", "bi", "nu", "wes", "qui", "ja", "ple"};

// Two words of two syllables each from the 20 bits of a number scrambled, so that neighbouring
// captions do not share their first letters.
std::string Words(std::uint32_t number) {
  // Number 0 leaves 0x5A5A5, whose groups of five bits from the lowest up are 5, 13, 9 and 11:
  // "Sosa lugo".
  const std::uint32_t bits = (number * 0x9E3B5u + 0x5A5A5u) & 0xFFFFFu; // odd factor: one to one
  std::string s;
  for (int i = 0; i < 4; ++i) {
    if (i == 2) s += ' ';
    s += Syllables[(bits >> (5 * i)) & 31];
  }
  s[0] = char(s[0] - 'a' + 'A');
  return s;
}
} // namespace

std::vector<Caption> Captions(int n, QSize picture, TTexts texts) {
  std::vector<Caption> out;
  out.reserve(std::size_t(n));
  std::uint32_t seed = 12345;
  // Answers 0 to range - 1, so the range must be positive: pictures have to be wider than 120 and
  // higher than 30 pixels. The shift drops the lowest bits, which repeat soonest in such a
  // generator.
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % std::uint32_t(range));
  };
  for (int i = 0; i < n; ++i) {
    const QPoint at(next(picture.width() - 120), next(picture.height() - 30));
    out.push_back({at, texts == TTexts::Distinct ? Words(std::uint32_t(i)) : "Scribolant"});
  }
  return out;
}

// The mask keeps the number within 20 bits, so the sequence starts over after 524,288 texts.
std::string FreshText(std::uint32_t k) {
  // Captions numbers its texts from 0 (at most 100,000 of them here); these start at 2^19.
  return Words(0x80000u + (k & 0x7FFFFu));
}

QFont CaptionFont() {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(FontHeight);
  return font.QtFont();
}

const std::vector<int>& CaptionCounts() {
  static const std::vector<int> counts{0, 1, 10, 100, 1000, 10000, 100000};
  return counts;
}

} // namespace bench
