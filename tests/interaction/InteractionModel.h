#pragma once
// What the component must do with each event, worked out on plain values: the interaction state,
// the captions, and the pixels the image must show, drawn with the reference painter (red
// exclusive-or outlines and not-exclusive-or handles between repaints, a full reference picture
// at each repaint).
#include "ReferencePainter.h"
#include <Scribolant/Pen.h>
#include <Scribolant/Scribolant.h>

#include <QImage>
#include <deque>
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

// The captions and which of them is current (-1: none), as the history restores them.
struct TModelState {
  std::vector<TModelShape> Shapes;
  int Current = -1;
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

  // The history: whole states before and after each change, the last 1,000 changes kept.
  bool Undo();
  bool Redo();
  bool CanUndo() const { return Done > 0; }
  bool CanRedo() const { return Done < History.size(); }
  bool MoveSelected(int dx, int dy);
  bool CancelPress();
  // Restyling, keyboard selection and placing, and an edit in place opened and closed at once.
  bool SetShapeFont(int index, const TFont& font);
  bool SelectStep(int step);
  bool PlaceAt(int x, int y);
  bool Edit(const std::string& text, bool keep);
  TModelState Capture() const;

  int SelectedIndex() const;
  int IndexOf(const TModelShape* shape) const;
  // The box of each caption in the list, for aiming presses.
  TRect BoxOf(int index) const;

  QImage Snapshot;
  QImage Canvas; // what the image must show now
  std::vector<std::unique_ptr<TModelShape>> Shapes;
  TModelShape* Current = nullptr;
  std::unique_ptr<TModelShape> Unfinished; // made by a placing press, until its release
  // The selection of the moment before the press in progress.
  TModelShape* PressCurrent = nullptr;
  bool PressSelected = false;
  TActionMode Mode = amNone;
  int PressState = 0;
  TPoint Start, CurrentPoint;
  std::string Text = "Scribolant";
  TFont Font;
  int PenWidth = 1;
  TRefSettings Settings;
  std::string Label;
  TDrawTool Tool = SpSelecting;
  struct TEntry {
    TModelState Before, After;
  };
  std::deque<TEntry> History;
  std::size_t Done = 0;
  bool Dropped = false; // the oldest changes are gone from the history
  int Notices = 0;      // changes, undos and redos: what OnChange must have been told

private:
  void RedrawAll();
  void DrawHandles(const TModelShape& shape);
  void Select(TModelShape& shape);
  void Deselect(TModelShape& shape);
  bool HitTest(TModelShape& shape, TPoint p);
  bool OnHandle(const TModelShape& shape, TPoint p) const;
  void Outline(const TModelShape& shape);
  void FitBox(TModelShape& shape);
  void Commit(TModelState before);
  // The state now, with the selection of the moment before the press.
  TModelState CaptureAtPress() const;
  void Restore(const TModelState& state);
  bool EndPress();
};
