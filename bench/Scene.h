#pragma once
// The scene every repaint figure draws: a picture with detail everywhere and N captions in the
// demo's caption font ("Arial", height -27, yellow, black shadow one pixel down and right), the
// first caption selected. The project, its floors and its peers all draw this same scene.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

constexpr int FontHeight = -27;          // the platform's height: character height in pixels
constexpr int HandleHalf = 4;            // half the side of a selection handle
const QColor TextColor(255, 255, 0);     // clYellow
const QColor ShadowColor(0, 0, 0);       // clBlack
const QColor HandleColor(128, 128, 128); // clGray

const QSize Small(300, 225); // the demo's picture
const QSize Large(1920, 1080);
const QSize Screen4K(3840, 2160);

enum class TTexts {
  Distinct, // every caption its own words, as users type them
  Repeated, // every caption the same text
};
const char* Name(TTexts texts);

struct Caption {
  QPoint At;        // top-left corner of the text
  std::string Text; // 8-bit text, as the component stores it
};

// A picture with detail everywhere (so that no copy or blend can take a shortcut).
QImage Picture(QSize size);
// An RGB32 image whose pixels start on a page of their own. The floors and peers draw on these,
// as the project's bitmaps do: two pictures allocated one after the other can otherwise land 16
// bytes apart modulo 4096, where the C library's block copy between them is many times slower.
QImage PageAligned(QSize size);
// N captions spread over a picture of the size; the same for every call. Distinct texts are two
// made-up words each ("Tovaler Minsu"), different for every caption up to 1,048,576.
std::vector<Caption> Captions(int n, QSize picture, TTexts texts);
// The k-th of a sequence of texts that no caption of Captions has: a text never drawn before, for
// the cases that time the first draw of a new text. Two such cases that take text k at their k-th
// operation draw the same texts.
std::string FreshText(std::uint32_t k);
// The caption font as a toolkit font, resolved the way the platform resolves "Arial" -27.
QFont CaptionFont();

// The caption counts that the repaint figures are taken for.
const std::vector<int>& CaptionCounts();

} // namespace bench
