/*
 * Draws a text caption and finds what a press hits on it, from two points: where the text starts
 * and the opposite corner of its box. For a selected current caption HandleMouseDown asks HandleAt
 * before any HitTest, so a handle wins over the box.
 */
#include <Scribolant/MyText.h>

#include <Scribolant/DrawSettings.h>

using Scribolant::ClampToInt;

std::array<TPoint, 4> TMyText::Corners() const {
  const TPoint p0 = GetPoint(0), p1 = GetPoint(1);
  return {p0, Point(p1.X, p0.Y), p1, Point(p0.X, p1.Y)};
}

void TMyText::DrawHandles() {
  UseHandlePen();
  const auto c = Corners();
  DrawHandle(c[0]);
  DrawHandle(c[2]);
  DrawHandle(c[1]);
  DrawHandle(c[3]);
}

// Corners count from 1, and -1 is a miss. Where squares overlap the last wins: with HandleSize 4
// and a box from (10,10) to (12,12), a press at (11,11) gives 4.
int TMyText::HandleAt(TPoint P) {
  HitCorner = -1;
  const auto c = Corners();
  for (int k = 0; k < 4; ++k) {
    const TRect square = InflatedRect(RectOf(c[std::size_t(k)], c[std::size_t(k)]), HandleSize);
    if (PtInRect(square, P)) HitCorner = k + 1;
  }
  return HitCorner;
}

// Asking also changes the selection, so the Select that HandleMouseDown calls after a hit finds
// the flag set and does not draw the handles twice.
bool TMyText::HitTest(TPoint P) {
  const TRect box = RectOf(GetPoint(0), GetPoint(1));
  if (PtInRect(box, P)) {
    if (!Selected) {
      Selected = true;
      DrawHandles();
    }
    return true;
  }
  if (Selected) {
    Selected = false;
    DrawHandles();
  }
  return false;
}

void TMyText::EndResize(TPoint, TPoint) {}

void TMyText::Draw() {
  const TPoint p0 = GetPoint(0);
  UseTextPen();
  if (ShadowOn) // the shadow in its colour one pixel down and right, then the text over it
    Canvas->TextOutTwice(ClampToInt(p0.X + 1LL), ClampToInt(p0.Y + 1LL), ShadowColor, p0.X, p0.Y,
                         Caption, DrawnLine, DrawnLineMark);
  else
    Canvas->TextOut(p0.X, p0.Y, Caption, DrawnLine, DrawnLineMark);
  if (Selected) DrawHandles();
}

// Follows the mouse only; PlaceCurrentShape sizes the final box from the text.
void TMyText::DrawCreateOutline(TPoint S, TPoint C) {
  UseOutlinePen();
  Canvas->Rectangle(S.X, S.Y, C.X, C.Y);
}

void TMyText::DrawMoveOutline(TPoint S, TPoint C) {
  UseOutlinePen();
  // Where EndMove would put the box: moved by the whole of C - S, in a wider type.
  const long long dx = 0LL + C.X - S.X, dy = 0LL + C.Y - S.Y;
  const TPoint p0 = GetPoint(0), p1 = GetPoint(1);
  Canvas->Rectangle(ClampToInt(p0.X + dx), ClampToInt(p0.Y + dy), ClampToInt(p1.X + dx),
                    ClampToInt(p1.Y + dy));
}

void TMyText::DrawResizeOutline(TPoint, TPoint) {}
