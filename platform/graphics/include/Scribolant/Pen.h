#pragma once
#include <Scribolant/Color.h>

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// How a pen combines with the pixels it covers: a plain copy, pen xor pixel, or not (pen xor
// pixel).
enum TPenMode { pmCopy, pmXor, pmNotXor };

class TPen {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor color) { FColor = color; }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle style) { FStyle = style; }
  int Width() const { return FWidth; }
  void SetWidth(int width) { FWidth = width < 1 ? 1 : width; }
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode mode) { FMode = mode; }

  void Assign(const TPen& source) { *this = source; }

private:
  TColor FColor = clBlack;
  TPenStyle FStyle = psSolid;
  int FWidth = 1;
  TPenMode FMode = pmCopy;
};
