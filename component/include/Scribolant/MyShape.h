#pragma once
#include <Scribolant/Canvas.h>
#include <Scribolant/Font.h>
#include <Scribolant/Geometry.h>
#include <Scribolant/Object.h>
#include <Scribolant/Pen.h>
#include <Scribolant/ShortString.h>

#include <cstdint>
#include <memory>
#include <vector>

// The base of the objects that the component places on a picture: the canvas it draws on, its
// selection, its own pen and font, a caption and its defining points. The virtual operations are
// how the component draws, picks and drags an object; here they do nothing.
class TMyShape : public TObject {
public:
  TMyShape();
  ~TMyShape() override;

  virtual void DrawHandles();
  virtual int HandleAt(TPoint P);
  virtual bool HitTest(TPoint P);
  virtual void EndResize(TPoint P, TPoint Q);
  virtual void EndMove(TPoint P, TPoint Q);
  virtual void Draw();
  virtual void DrawCreateOutline(TPoint P, TPoint Q);
  virtual void DrawMoveOutline(TPoint P, TPoint Q);
  virtual void DrawResizeOutline(TPoint P, TPoint Q);

  TRect InflatedRect(TRect R, int N) const;
  TRect RectOf(TPoint P, TPoint Q) const;
  void DrawHandle(TPoint P);
  void AddPoint(TPoint P);
  void UseOutlinePen();
  void UseTextPen();
  void UseHandlePen();
  void UseShadowPen();
  void Select();
  void Deselect();
  TPoint GetPoint(int Index) const;
  void OffsetPoint(int Index, int DX, int DY);
  int PointCount() const;
  void PointDelta(TPoint P, TPoint Q, int& DX, int& DY) const;
  // Asks the processor to bring in, ahead of Draw, what Draw reads beside the object itself (its
  // points, pen and font); a repaint of many shapes calls it a few shapes ahead. Changes nothing.
  void PrefetchDrawing() const;

  TCanvas* Canvas; // the canvas every drawing uses; not owned once the component sets it
  bool Selected = false;
  int HitCorner = 0; // -1 for none, 1 to 4 for a corner
  std::uint8_t HandleSize = 4;

protected:
  // With DrawnLine, what the canvas needs to find that line again at the next Draw without
  // looking the text up (TCanvas::TextOut with a line and a mark). Only Draw sets them: a pair
  // changed otherwise is looked up anew, but for a chance of one in 2^32. (Declared here, where
  // it fills what would be padding.)
  std::uint32_t DrawnLineMark = 0;

public:
  std::unique_ptr<TPen> Pen;
  std::unique_ptr<TFont> Font;
  Scribolant::ShortString<50> Caption;
  std::vector<TPoint> Points;

protected:
  // Where the canvas's font kept the line this shape's text was last drawn from: prefetched ahead
  // of Draw and handed back to the canvas with DrawnLineMark, which tells whether it is still kept.
  const void* DrawnLine = nullptr;

private:
  std::unique_ptr<TCanvas> FOwnCanvas; // bound to no surface: drawing on it changes nothing
};
