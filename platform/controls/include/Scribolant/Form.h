#pragma once
#include <Scribolant/Canvas.h>
#include <Scribolant/Control.h>
#include <Scribolant/Events.h>

#include <memory>
#include <string>

class QEventLoop;
class QImage;
class QObject;
class TFormWidget;

enum TPosition { poDesigned, poDesktopCenter, poScreenCenter };
enum TFormBorderStyle { bsSizeable, bsSingle };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

// A top-level window. Its client area is the widget; the window system draws the frame around it.
//
// Sizes: SetBounds and Width/Height take the outer size, frame and title bar included, and the
// client area gets that size less the frame of the window's border style (see FrameWidth and
// FrameHeight); SetClientSize sets the client area itself. Position decides where the window
// appears each time it is shown.
//
// The window's Canvas draws straight onto the client area, above the background and under the
// child controls: what is drawn shows at once and is forgotten when the window is shown again,
// resized or hidden. The pixels kept for it cover only what was drawn, from the client area's
// top-left corner; a window whose canvas is not drawn on keeps none.
//
// Keys: OnKeyDown receives the keys pressed while the window is active; with KeyPreview it gets
// them before the control that has the focus, which then does not see a key that the handler set
// to 0. Without KeyPreview it gets only the keys pressed while no control has the focus.
//
// OnCreate runs once, from AfterConstruction, after the derived constructor has built the controls
// (TApplication::CreateForm calls it). Closing a window hides it; closing the application's main
// window ends the application.
class TForm : public TControl {
public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  void SetBounds(int left, int top, int width, int height) override;
  int Width() const override;
  int Height() const override;
  int ClientWidth() const { return TControl::Width(); }
  int ClientHeight() const { return TControl::Height(); }
  void SetClientSize(int width, int height);

  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition position) { FPosition = position; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle style);
  // The frame that the outer size includes: borders left and right; title bar and borders.
  int FrameWidth() const;
  int FrameHeight() const;

  TCanvas* Canvas() { return FCanvas.get(); }
  // Platform side: the pixels kept for what was drawn on Canvas (1 x 1 while nothing is).
  const QImage& DrawingLayer() const { return *FOverlay; }

  TNotifyEvent OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent handler) { FOnCreate = std::move(handler); }

  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool preview);
  TKeyEvent OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent handler);

  // Applies the keyboard order of the controls and runs OnCreate.
  virtual void AfterConstruction();

  void Show();
  void Hide();
  // Hides the window (and, for the main window, ends the application).
  void Close();
  // Shows the window modally: the other windows take no input until it is closed or given a
  // modal result. Answers the modal result (mrCancel when closed).
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult result);

  // Chains the tab-stop controls of the window in their keyboard order.
  void UpdateTabOrder();

private:
  friend class TFormWidget;
  friend class TKeyFilter;
  void WatchKeys();
  bool KeyDown(QObject* receiver, int qtKey, int modifiers);
  void Showing();
  void Closed();
  void Hidden();
  void PlaceOnScreen();
  void ResizeOverlay(int width, int height);
  void GrowOverlay(const TRect& area);
  void DropOverlay();

  std::unique_ptr<QImage> FOverlay;
  int FOverlayLimitWidth = 0; // the client area that the drawing layer may grow to cover
  int FOverlayLimitHeight = 0;
  std::unique_ptr<TCanvas> FCanvas;
  TPosition FPosition = poDesigned;
  TFormBorderStyle FBorderStyle = bsSizeable;
  int FDesignedLeft = 0;
  int FDesignedTop = 0;
  TNotifyEvent FOnCreate;
  TModalResult FModalResult = mrNone;
  QEventLoop* FModalLoop = nullptr;
  bool FKeyPreview = false;
  TKeyEvent FOnKeyDown;
  std::unique_ptr<QObject> FKeyFilter;
};

// The form that holds a control, or none.
TForm* GetParentForm(TControl* control);
