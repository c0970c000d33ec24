#pragma once
// The scene every benchmark draws: the demo's 300 x 225 picture with N captions in the demo's
// caption font ("Arial", height -27, yellow, black shadow one pixel down and right), the first
// caption selected. The floors, the peer and the component all draw this same scene.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace bench {

constexpr int PictureWidth = 300;
constexpr int PictureHeight = 225;
constexpr int FontHeight = -27;          // the platform's height: character height in pixels
constexpr int HandleHalf = 4;            // half the side of a selection handle
const QColor TextColor(255, 255, 0);     // clYellow
const QColor ShadowColor(0, 0, 0);       // clBlack
const QColor HandleColor(128, 128, 128); // clGray

struct Caption {
  QPoint At;        // top-left corner of the text
  std::string Text; // 8-bit text, as the component stores it
};

// A picture with detail everywhere (so that no copy or blend can take a shortcut).
QImage Picture();
// A caption's text: "Scribolant 0042". The digits have one width, so every caption's box is as
// wide as every other's and a drag outline costs the same whichever caption is dragged.
std::string Text(int number);
// N captions with distinct texts, spread over the picture; the same for every call.
std::vector<Caption> Captions(int n);
// The caption font as a toolkit font, resolved the way the platform resolves "Arial" -27.
QFont CaptionFont();

// The caption counts that the repaint figures are taken for.
inline void CaptionCounts(benchmark::internal::Benchmark* b) {
  for (int n : {0, 1, 10, 100, 1000})
    b->Arg(n);
}

} // namespace bench
