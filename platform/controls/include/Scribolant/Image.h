#pragma once
#include <Scribolant/Canvas.h>
#include <Scribolant/Control.h>
#include <Scribolant/Events.h>
#include <Scribolant/Picture.h>

#include <memory>

class QMouseEvent;

// The context menu asked for over a control at a point of its client area (the right button, or
// the keyboard's menu key with the control focused); a handler that shows one sets Handled.
using TContextPopupEvent = TEvent<TObject*, TPoint, bool&>;

// A control that shows a picture and reports the mouse over it in client pixels.
//
// Its widget (Handle()) may be put into any Qt layout or parent widget. Whoever owns the image
// owns the widget: deleting the image deletes the widget and takes it out of its layout. The
// widget may also go first, deleted with its Qt parent or by the host; the image then has no
// widget (Handle() is none, its size 0 x 0), keeps its picture, and tells the components that
// asked for free notification of it, as if it were removed (a component attached to it detaches).
//
// Presses, moves and releases fire OnMouseDown, OnMouseMove and OnMouseUp. Moves fire also with no
// button held; while a button is held, moves and the release outside the control keep coming, with
// coordinates beyond its size or negative. The second press of a double click is a press with
// ssDouble in Shift.
class TImage : public TControl {
public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture* Picture() { return FPicture.get(); }
  // The canvas of the picture's bitmap. An image without a picture first gets a white bitmap of
  // the control's size; a picture that is not a bitmap cannot be drawn on (EInvalidOperation).
  TCanvas* Canvas();

  bool Stretch() const { return FStretch; }
  void SetStretch(bool stretch);

  TMouseEvent OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent handler) { FOnMouseDown = std::move(handler); }
  TMouseEvent OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent handler) { FOnMouseUp = std::move(handler); }
  TMouseMoveEvent OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent handler) { FOnMouseMove = std::move(handler); }
  TContextPopupEvent OnContextPopup() const { return FOnContextPopup; }
  void SetOnContextPopup(TContextPopupEvent handler) { FOnContextPopup = std::move(handler); }

protected:
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

private:
  friend class TImageWidget;
  void WidgetDestroyed();

  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  TMouseEvent FOnMouseDown;
  TMouseEvent FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
  TContextPopupEvent FOnContextPopup;
};
