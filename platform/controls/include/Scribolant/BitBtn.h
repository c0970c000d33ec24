#pragma once
#include <Scribolant/Control.h>
#include <Scribolant/Events.h>

#include <string>

// What a bitmap button is: a plain one, or one of the platform's stock kinds with their caption
// and glyph. A bkClose button closes the window it is on instead of running OnClick; a bkHelp
// button, with no help to show, runs OnClick.
enum TBitBtnKind { bkCustom, bkClose, bkHelp };

// A push button with a caption, in which "&" marks the accelerator letter, and an optional glyph.
class TBitBtn : public TControl {
public:
  explicit TBitBtn(TComponent* owner);
  ~TBitBtn() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  TBitBtnKind Kind() const { return FKind; }
  // Gives the button the kind's glyph, and its caption when it has none yet.
  void SetKind(TBitBtnKind kind);

  TNotifyEvent OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }
  // What a click (mouse, Space or the accelerator) does.
  void Click();

private:
  std::string FCaption;
  TBitBtnKind FKind = bkCustom;
  TNotifyEvent FOnClick;
};
