#pragma once
#include <Scribolant/Control.h>
#include <Scribolant/Events.h>

#include <memory>
#include <string>

// A one-line editor laid over something drawn on another control, to edit it where it stands: no
// frame and no background of its own (what lies under it shows through), its text in the
// control's font and font colour. Open shows it with its whole text selected and gives it the
// keyboard focus; Close hides it and gives the focus back to where it was.
//
// While it is open, Enter fires OnAccept and Escape OnCancel; so do a press of any mouse button
// anywhere outside it and the focus leaving it (OnAccept). It keeps its keys: the window's key
// preview does not see them. Text takes at most MaxLength characters, each one of the 8-bit
// (Latin-1) characters; others are refused as they are typed or pasted. The width follows the
// text as it is typed, never below the width it was opened with.
class TInPlaceEdit : public TControl {
public:
  explicit TInPlaceEdit(TComponent* owner);
  ~TInPlaceEdit() override;

  // The text, with any input-method composition in progress committed into it first.
  std::string Text();
  void SetText(const std::string& text);
  int MaxLength() const;
  void SetMaxLength(int length);
  // Places the editor so that its text starts at (left, top) of the parent, over a box of
  // width x height.
  void PlaceText(int left, int top, int width, int height);

  void Open();
  void Close();
  bool IsOpen() const { return FOpen; }

  TNotifyEvent OnAccept() const { return FOnAccept; }
  void SetOnAccept(TNotifyEvent handler) { FOnAccept = std::move(handler); }
  TNotifyEvent OnCancel() const { return FOnCancel; }
  void SetOnCancel(TNotifyEvent handler) { FOnCancel = std::move(handler); }

private:
  friend class TInPlaceEditWidget;
  friend class TOutsidePressFilter;
  void Accept();
  void Cancel();
  void End(const TNotifyEvent& event);

  bool FOpen = false;
  int FOpenWidth = 0;
  TNotifyEvent FOnAccept;
  TNotifyEvent FOnCancel;
  std::unique_ptr<class TOutsidePressFilter> FOutside;
  std::unique_ptr<class TFocusReturn> FFocusReturn;
};
