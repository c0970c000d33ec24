/*
 * Holds a fill colour and style, solid white at first. Assign copies both, and changes notify
 * nobody.
 */
#pragma once
#include <Scribolant/Color.h>

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor color) { FColor = color; }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle style) { FStyle = style; }

  void Assign(const TBrush& source) { *this = source; }

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};
