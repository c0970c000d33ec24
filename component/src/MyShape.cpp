#include <Scribolant/MyShape.h>

#include <Scribolant/DrawSettings.h>

#include <algorithm>

TMyShape::TMyShape() : Canvas(nullptr) {
  HandleSize = 4;
  Pen = std::make_unique<TPen>();
  Font = std::make_unique<TFont>();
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
  int dx = 0, dy = 0;
  PointDelta(P, Q, dx, dy);
  for (int i = 0; i < PointCount(); ++i)
    OffsetPoint(i, dx, dy);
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
  Canvas->Rectangle(P.X - HandleSize, P.Y - HandleSize, P.X + HandleSize, P.Y + HandleSize);
}

void TMyShape::AddPoint(TPoint P) {
  Points.push_back(P);
}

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
  Points[std::size_t(Index)].X += DX;
  Points[std::size_t(Index)].Y += DY;
}

int TMyShape::PointCount() const {
  return int(Points.size());
}

void TMyShape::PointDelta(TPoint P, TPoint Q, int& DX, int& DY) const {
  DX = Q.X - P.X;
  DY = Q.Y - P.Y;
}
