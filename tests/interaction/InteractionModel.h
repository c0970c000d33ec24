#pragma once
// What the component must do with each event, worked out on plain values: the interaction state,
// the captions, and the pixels the image must show, drawn with the reference painter (red
// exclusive-or outlines and not-exclusive-or handles between repaints, a full reference picture
// at each repaint).
#include "ReferencePainter.h"
#include <Scribolant/Pen.h>
#include <Scribolant/Scribolant.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

struct TModelShape {
  std::vector<TPoint> Points;
  std::string Caption;
  TFont Font;
  int PenWidth = 1;
  bool Selected = false;
};

class TInteractionModel {
public:
  explicit TInteractionModel(const QImage& picture);

  // Mouse events as the image reports them.
  void MouseDown(TMouseButton button, int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);

  // Properties.
  void SetShapeTool(TDrawTool tool);
  void SetText(const std::string& text);
  void SetFont(const TFont& font) { Font = font; }
  void SetPenWidth(int width) { PenWidth = width; }
  void SetShadow(bool on);
  void SetColorOfHot(TColor color) { Settings.HotColor = color; }
  void SetColorOfShadow(TColor color) { Settings.ShadowColor = color; }
  // The same image attached again: the picture as it stands becomes the snapshot.
  void Reattach() { Snapshot = Canvas.copy(); }

  // Caption operations.
  bool DeleteShape(int index);
  bool DeleteSelected();
  std::string GetSelectedText() const;
  bool SetSelectedText(const std::string& s);
  std::string GetShapeText(int index) const;
  bool SetShapeText(int index, const std::string& s);

  int SelectedIndex() const;
  int IndexOf(const TModelShape* shape) const;
  // The box of each caption in the list, for aiming presses.
  TRect BoxOf(int index) const;

  QImage Snapshot;
  QImage Canvas; // what the image must show now
  std::vector<std::unique_ptr<TModelShape>> Shapes;
  TModelShape* Current = nullptr;
  std::unique_ptr<TModelShape> Unfinished; // made by a placing press, until its release
  TActionMode Mode = amNone;
  int PressState = 0;
  TPoint Start, CurrentPoint;
  std::string Text = "Scribolant";
  TFont Font;
  int PenWidth = 1;
  TRefSettings Settings;
  std::string Label;

private:
  void RedrawAll();
  void DrawHandles(const TModelShape& shape);
  void Select(TModelShape& shape);
  void Deselect(TModelShape& shape);
  bool HitTest(TModelShape& shape, TPoint p);
  bool OnHandle(const TModelShape& shape, TPoint p) const;
  void Outline(const TModelShape& shape);
  void FitBox(TModelShape& shape);
};
