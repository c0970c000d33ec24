#pragma once
// Platform side: a line of text shaped once in a font and kept with the font, so that drawing it
// again skips shaping. Only TFont and TCanvas use it.
#include <QGlyphRun>
#include <QList>

struct TLaidOutText {
  QList<QGlyphRun> Runs; // glyph positions relative to the baseline's left end
  int Width = 0;         // the advance, as the font's metrics measure the text
};

// Whether fonts keep laid-out texts; on unless switched off. Off, every TextOut shapes the text
// afresh and draws it with QPainter::drawText. The pixels are the same either way.
void SetTextLayoutCache(bool on);
bool TextLayoutCache();
