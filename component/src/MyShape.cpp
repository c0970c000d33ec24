/*
 * Carries the state and behaviour that captions share: points, selection, pen, font and the canvas
 * they draw on. Drawing and hit testing do nothing here and are left to a derived class such as
 * TMyText, while moving and the canvas set-ups are common. The canvas keeps the last settings
 * made, so a drawing method calls the matching Use method first. Moves are computed in long long
 * and then held to int.
 */
#include <Scribolant/MyShape.h>

#include <Scribolant/DrawSettings.h>

#include <algorithm>

using Scribolant::ClampToInt;

TMyShape::TMyShape() : Canvas(nullptr) {
  HandleSize = 4;
  Pen = std::make_unique<TPen>();
  Font = std::make_unique<TFont>();
  // Gives drawing and measuring a canvas from the start; HandleMouseDown points Canvas at the
  // picture's when there is one.
  FOwnCanvas = std::make_unique<TCanvas>();
  Canvas = FOwnCanvas.get();
}

TMyShape::~TMyShape() = default;

void TMyShape::DrawHandles() {}
int TMyShape::HandleAt(TPoint) {
  return -1;
}
bool TMyShape::HitTest(TPoint) {
  return false;
}
void TMyShape::EndResize(TPoint, TPoint) {}

void TMyShape::EndMove(TPoint P, TPoint Q) {
  // Q - P in a wider type: from one end of int to the other it does not fit in an int, so each
  // point is moved by the whole difference and then held to the range.
  const long long dx = 0LL + Q.X - P.X, dy = 0LL + Q.Y - P.Y;
  // Points are held one by one, so a box pushed past the edge can shrink; RecordMove then finds no
  // common offset and keeps both point lists.
  for (TPoint& point : Points)
    point = Point(ClampToInt(point.X + dx), ClampToInt(point.Y + dy));
}

void TMyShape::Draw() {}
void TMyShape::DrawCreateOutline(TPoint, TPoint) {}
void TMyShape::DrawMoveOutline(TPoint, TPoint) {}
void TMyShape::DrawResizeOutline(TPoint, TPoint) {}

TRect TMyShape::InflatedRect(TRect R, int N) const {
  TRect r = R;
  if (!InflateRect(r, N, N)) return R;
  return r;
}

TRect TMyShape::RectOf(TPoint P, TPoint Q) const {
  return Rect(std::min(P.X, Q.X), std::min(P.Y, Q.Y), std::max(P.X, Q.X), std::max(P.Y, Q.Y));
}

void TMyShape::DrawHandle(TPoint P) {
  const long long x = P.X, y = P.Y, s = HandleSize;
  Canvas->Rectangle(ClampToInt(x - s), ClampToInt(y - s), ClampToInt(x + s), ClampToInt(y + s));
}

void TMyShape::AddPoint(TPoint P) {
  Points.push_back(P);
}

// Xor mode lets HandleMouseMove wipe an outline by drawing it a second time; the clear brush
// leaves the inside alone.
void TMyShape::UseOutlinePen() {
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Pen()->SetColor(clRed);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetWidth(Pen->Width());
  Canvas->Pen()->SetMode(pmXor);
}

void TMyShape::UseTextPen() {
  Canvas->SetFont(Font.get());
  Canvas->Pen()->SetColor(Pen->Color());
  Canvas->Pen()->SetStyle(Pen->Style());
  Canvas->Pen()->SetWidth(Pen->Width());
  Canvas->Pen()->SetMode(pmCopy);
  Canvas->Brush()->SetStyle(bsClear);
}

void TMyShape::UseHandlePen() {
  Canvas->Pen()->SetColor(HotColor);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetWidth(Pen->Width());
  Canvas->Pen()->SetMode(pmNotXor);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(HotColor);
}

void TMyShape::UseShadowPen() {
  Canvas->SetFont(Font.get());
  Canvas->Font()->SetColor(ShadowColor);
  Canvas->Pen()->SetStyle(Pen->Style());
  Canvas->Pen()->SetWidth(Pen->Width());
  Canvas->Pen()->SetMode(pmCopy);
  Canvas->Brush()->SetStyle(bsClear);
}

// Handles are drawn in pmNotXor, so without the guard a second call would wipe them while Selected
// stays true. Deselect relies on that same second drawing to take them off.
void TMyShape::Select() {
  if (Selected) return;
  Selected = true;
  DrawHandles();
}

void TMyShape::Deselect() {
  if (!Selected) return;
  Selected = false;
  DrawHandles();
}

TPoint TMyShape::GetPoint(int Index) const {
  if (Index < 0 || Index >= PointCount()) return TPoint{};
  return Points[std::size_t(Index)];
}

void TMyShape::OffsetPoint(int Index, int DX, int DY) {
  if (Index < 0 || Index >= PointCount()) return;
  TPoint& point = Points[std::size_t(Index)];
  point = Point(ClampToInt(0LL + point.X + DX), ClampToInt(0LL + point.Y + DY));
}

// Hints only: no state changes, and a prefetch of a bad address does not fault.
void TMyShape::PrefetchDrawing() const {
  __builtin_prefetch(Points.data());
  __builtin_prefetch(Pen.get());
  __builtin_prefetch(Font.get());
  if (DrawnLine) { // the line's header, its glyphs and its text
    const char* line = static_cast<const char*>(DrawnLine);
    __builtin_prefetch(line);
    __builtin_prefetch(line + 64);
    __builtin_prefetch(line + 128);
  }
}

int TMyShape::PointCount() const {
  return int(Points.size());
}

// Unlike EndMove, this holds the difference itself to int: from -2000000000 to 2000000000 the true
// 4000000000 is cut.
void TMyShape::PointDelta(TPoint P, TPoint Q, int& DX, int& DY) const {
  DX = ClampToInt(0LL + Q.X - P.X);
  DY = ClampToInt(0LL + Q.Y - P.Y);
}
