#pragma once
#include <Scribolant/MyShape.h>

#include <array>

// A one-line caption drawn at Points[0] in its own font, over a one-pixel shadow when shadows are
// on, with four square handles at the corners of its box (Points[0] to Points[1]) while selected.
class TMyText : public TMyShape {
public:
  void DrawHandles() override;
  int HandleAt(TPoint P) override;
  bool HitTest(TPoint P) override;
  void EndResize(TPoint P, TPoint Q) override;
  void Draw() override;
  void DrawCreateOutline(TPoint S, TPoint C) override;
  void DrawMoveOutline(TPoint S, TPoint C) override;
  void DrawResizeOutline(TPoint P, TPoint Q) override;

  // The corners of the box, numbered 1 to 4 as HandleAt answers: top-left, top-right,
  // bottom-right, bottom-left.
  std::array<TPoint, 4> Corners() const;
};
