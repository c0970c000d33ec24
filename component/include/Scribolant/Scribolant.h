#pragma once
#include <Scribolant/Bitmap.h>
#include <Scribolant/Component.h>
#include <Scribolant/DrawSettings.h>
#include <Scribolant/Events.h>
#include <Scribolant/Image.h>
#include <Scribolant/InPlaceEdit.h>
#include <Scribolant/Label.h>
#include <Scribolant/MyShape.h>
#include <Scribolant/MyText.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Scribolant::Internal {
class TDrawnPicture;
class THistory;
struct TSelection;
struct TTextState;
} // namespace Scribolant::Internal

enum TDrawTool : std::uint8_t { SpSelecting = 0, SpText = 1 };

enum TActionMode : std::uint8_t {
  amNone = 0,
  amCreate = 1,
  amSelect = 2,
  amResize = 3,
  amMove = 4
};

// A non-visual component that lets the user place, pick and drag one-line captions on the picture
// of an image control. It hooks the image's mouse events (passing each on to the image's own
// handler afterwards), keeps a snapshot of the picture taken at attachment, and repaints the
// picture from that snapshot with every caption after each lasting change.
class TMyScribolant : public TComponent {
public:
  explicit TMyScribolant(TComponent* Owner);
  ~TMyScribolant() override;

  // Published properties, in declared order.
  TFont* Font() { return FFont.get(); }
  void SetFont(const TFont* Value);
  TLabel* LabelXY() const { return FLabelXY; }
  void SetLabelXY(TLabel* Value);
  TNotifyEvent OnPaint() const { return FOnPaint; }
  void SetOnPaint(TNotifyEvent Value) { FOnPaint = std::move(Value); }
  TDrawTool ShapeTool() const { return FShapeTool; }
  void SetShapeTool(TDrawTool Value);
  TColor ColorofDrawing() const { return FColorofDrawing; }
  void SetColorofDrawing(TColor Value) { FColorofDrawing = Value; }
  TColor ColorOfShadow() const { return FColorOfShadow; }
  void SetColorOfShadow(TColor Value);
  TColor ColorOfHot() const { return FColorOfHot; }
  void SetColorOfHot(TColor Value);
  TPen* Pen() { return FPen.get(); }
  void SetPen(const TPen* Value);
  bool Shadow() const { return FShadow; }
  void SetShadow(bool Value);
  TImage* AComponent() const { return FAComponent; }
  void SetAComponent(TImage* Value);
  // Why the last assignment of AComponent left the component detached ("Only a picture that is a
  // bitmap can be drawn on"); empty when it attached, detached on purpose, or was never made.
  const std::string& AttachError() const { return FAttachError; }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);

  // Operations for host programs.
  TBitmap* GetTImage() { return Snapshot.get(); }
  void RedrawAll();
  int ShapeCount() const { return int(Shapes.size()); }
  int SelectedIndex() const;
  void AppendShape(std::unique_ptr<TMyShape> Shape);
  bool DeleteShape(int Index);
  bool DeleteSelected();
  std::string GetSelectedText() const;
  bool SetSelectedText(const std::string& S);
  std::string GetShapeText(int Index) const;
  bool SetShapeText(int Index, const std::string& S);
  // Restyling: the caption at the index (or the selected one) takes every attribute of the font
  // (face, height, colour, style); it keeps its first point, its box is measured again in the new
  // font, the picture is repainted and the change recorded. False, and nothing changes, outside
  // 0 to ShapeCount() - 1, with nothing selected, with no font, or when the caption has that font
  // already. GetShapeFont answers the caption's own font (the caption keeps it), or none.
  bool SetShapeFont(int Index, const TFont* Value);
  bool SetSelectedFont(const TFont* Value);
  const TFont* GetShapeFont(int Index) const;
  // Deselects the selected caption (a drag of it in progress is let go first) and repaints, which
  // takes its handles away; not recorded as a change. Nothing happens with nothing selected.
  void ClearSelection();
  // A copy of the picture with every caption on it and no handles or outlines, whatever is
  // selected or held: the snapshot with the captions drawn on the picture, the last first, each
  // as if unselected. The screen stays as it is. Its pixels as a QImage: ->Image().
  std::unique_ptr<TBitmap> GetCaptionedPicture();
  // The keys of a picture editor, for a host to call from its key event: Delete or Backspace
  // delete the selected caption, the arrows move it by 1 (with Shift by 10), Ctrl+Right and
  // Ctrl+Down select the next caption, Ctrl+Left and Ctrl+Up the previous one, Insert places a
  // caption in the middle (PlaceInTheMiddle), Enter and F2 edit the selected caption (taken only
  // when one is selected), Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, Escape cancels a press in
  // progress. Answers whether the key was
  // the component's, and then sets Key to 0; a key of the table is, whether or not it changed
  // anything, except Escape with no press to cancel. With Alt held no key is.
  bool HandleKey(TKeyCode& Key, TShiftState Shift);

  // Undo and redo. Every lasting change to the captions is recorded, whatever made it: a caption
  // placed (at its release, or appended by AppendShape), moved by a drag, deleted, given another
  // text, or moved by MoveSelected; a press that changes nothing records nothing. Undo puts the
  // captions back exactly as they were before the last recorded change (the same captions in the
  // same order, with their texts, fonts, pens, points and selection, and the same current
  // caption; for a change made by a press and its release, the selection of the moment before the
  // press), Redo makes the change again; each then repaints and answers whether it did
  // anything. A new change after an undo discards what could have been redone. The last 1,000
  // changes are kept, within 64 MB (the newest always). The settings (Text, Font, Pen, Shadow, the
  // colours, ShapeTool, AComponent) are not recorded. An undo or redo during a press first cancels
  // the press (CancelPress).
  bool Undo();
  bool Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  // Moves the selected caption by (DX, DY), repaints and answers True; with nothing selected
  // answers False and changes nothing. A press in progress is cancelled first. The caption stops
  // at the edge of the coordinate range, -CoordinateLimit to CoordinateLimit, keeping its size.
  bool MoveSelected(int DX, int DY);
  static constexpr int CoordinateLimit = 1 << 30;
  // Ends a press in progress without its effect: a placing press drops its unfinished caption, a
  // move leaves the caption where it was, a resize changes nothing; the selection and the current
  // caption are those of the moment before the press; the picture is repainted, which removes the
  // outlines of the drag, and ActionMode returns to what ShapeTool says. The release that follows
  // does nothing. False, and nothing happens, when no press is in progress.
  bool CancelPress();
  // Select the caption after (before) the selected one in index order, wrapping around; with
  // nothing selected, the first (the last). Not recorded; a press in progress is cancelled first.
  // False when there is no caption.
  bool SelectNext();
  bool SelectPrevious();
  // Places a caption with the current Text, Font and Pen at (X, Y) exactly as a click without a
  // move with the text tool would (one undo step), whatever the tool; a press in progress is
  // cancelled first. False, and nothing happens, when no image is attached.
  bool PlaceAt(int X, int Y);
  // PlaceAt the point that puts the new caption's middle on the middle of the image.
  bool PlaceInTheMiddle();
  // In-place editing. EditSelected opens a one-line editor over the selected caption's box, in
  // the caption's font and colour, with its whole text selected; the caption is not drawn while
  // it is edited. Enter, or a press anywhere outside the editor, gives the caption the text as
  // SetShapeText does (recorded only when the text changed); Escape leaves it as it was. The
  // editor takes what a caption holds (50 8-bit characters) and keeps its keys while open. It is
  // closed keeping its text when the component is detached or its image destroyed, at a press on
  // the picture (so before another caption is placed) and by SelectNext, SelectPrevious, PlaceAt
  // and MoveSelected; Undo and Redo close it leaving the text as it was. A press in progress is
  // cancelled first. False, and nothing opens, with nothing selected or no image attached.
  bool EditSelected();
  bool IsEditing() const { return FEdited != nullptr; }
  // Closes the editor, with its text (Commit) or without; nothing happens when it is not open.
  void EndEdit(bool Commit);
  // The editor while it is open, or none.
  TInPlaceEdit* Editor() const { return FEdited ? FEditor.get() : nullptr; }
  // With the select tool, the second press of a double click on a caption opens the editor on it
  // at its release, once the press and the release have done what they always do.
  bool EditOnDoubleClick() const { return FEditOnDoubleClick; }
  void SetEditOnDoubleClick(bool Value) { FEditOnDoubleClick = Value; }
  // Called after every recorded change, undo and redo, once the picture is repainted. The handler
  // may destroy the component: nothing of it is touched afterwards.
  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The hooks that attachment installs on the image.
  void ImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ImageMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void ImageMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // The state of the interaction and of the repaint, for hosts to read; only the component
  // changes it.
  TActionMode GetActionMode() const { return ActionMode; }
  std::uint8_t GetPressState() const { return PressState; }
  TPoint GetStartPoint() const { return StartPoint; }
  TPoint GetCurrentPoint() const { return CurrentPoint; }
  TMyShape* GetCurrentShape() const { return CurrentShape; }
  // The caption at the index, or none outside 0 to ShapeCount() - 1.
  TMyShape* GetShape(int Index) const {
    return Index >= 0 && Index < ShapeCount() ? Shapes[std::size_t(Index)].get() : nullptr;
  }
  TCanvas* GetImageCanvas() const { return ImageCanvas; }
  const TMouseEvent& GetOldMouseDown() const { return OldMouseDown; }
  const TMouseEvent& GetOldMouseUp() const { return OldMouseUp; }
  const TMouseMoveEvent& GetOldMouseMove() const { return OldMouseMove; }

protected:
  std::unique_ptr<TBitmap> Snapshot;
  TMouseEvent OldMouseDown;
  TMouseEvent OldMouseUp;
  TMouseMoveEvent OldMouseMove;
  TCanvas* ImageCanvas = nullptr;
  std::uint8_t PressState = 0;
  TPoint StartPoint;
  TPoint CurrentPoint;
  TMyShape* CurrentShape = nullptr;
  std::vector<std::unique_ptr<TMyShape>> Shapes;
  TActionMode ActionMode = amNone;

  void HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void HandleMouseMove(TShiftState Shift, int X, int Y);
  void HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void ShowPosition(int X, int Y);
  Scribolant::Internal::THistory& History() const { return *FHistory; }
  // The next repaint repaints everything, as the first one after attachment does.
  void ForgetDrawn();

private:
  void Hook(TImage* Image);
  void Unhook(TImage* Image);
  void DropUnfinishedIfUnused();
  void PlaceCurrentShape();
  bool EndPress();
  bool StepHistory(bool Forward);
  Scribolant::Internal::TSelection CurrentSelection() const;
  void AppendRecorded(std::unique_ptr<TMyShape> Shape,
                      const Scribolant::Internal::TSelection& Before);
  void RecordMove(TMyShape* Shape, std::vector<TPoint> Before,
                  const Scribolant::Internal::TSelection& Selection);
  bool RecordText(TMyShape& Shape, Scribolant::Internal::TTextState Before);
  void NotifyChange();
  // RedrawAll's work; Some lets it repaint only what changed.
  void Repaint(bool Some = true);
  template <class TNext> void DrawInOrder(TNext Next);
  bool SelectStep(int Step);
  void NoteEditPress(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Tells assistive technology what the captions are now; forgets them on the image.
  void UpdateAccessibleView();
  void ForgetAccessibleView();
  void EditAfterRelease(int X, int Y);

  std::unique_ptr<TFont> FFont;
  TLabel* FLabelXY = nullptr;
  TNotifyEvent FOnPaint;
  TDrawTool FShapeTool = SpSelecting;
  TColor FColorofDrawing = clBlack;
  TColor FColorOfShadow = clBlack;
  TColor FColorOfHot = clGray;
  std::unique_ptr<TPen> FPen;
  bool FShadow = false;
  TImage* FAComponent = nullptr;
  std::string FAttachError;
  std::string FText = "Scribolant";
  std::unique_ptr<TMyShape> FUnfinished; // the object a placing press is making, until its release
  // The selection of the moment before the press in progress: what undoing its change, or
  // cancelling it, gives back.
  TMyShape* FPressCurrent = nullptr;
  bool FPressSelected = false;
  std::unique_ptr<TInPlaceEdit> FEditor; // made at the first edit
  TMyShape* FEdited = nullptr;           // the caption the open editor edits
  bool FEditOnDoubleClick = false;
  bool FEditAtRelease = false; // the press was the second of a double click on a caption
  TPoint FEditPressAt;
  TNotifyEvent FOnChange;
  std::unique_ptr<Scribolant::Internal::THistory> FHistory;
  std::unique_ptr<TBitmap> FPictureOut; // what GetCaptionedPicture draws on
  struct THookWatch;
  std::shared_ptr<bool> FAlive;                                // false once the destructor runs
  std::unique_ptr<Scribolant::Internal::TDrawnPicture> FDrawn; // what the last repaint left
  std::uint64_t FHookings = 0; // grows at every assignment of AComponent
};
