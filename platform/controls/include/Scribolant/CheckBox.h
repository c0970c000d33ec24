#pragma once
#include <Scribolant/Control.h>
#include <Scribolant/Events.h>

#include <string>

// A check box with a caption ("&" marks the accelerator). OnClick runs whenever the checked state
// changes: by mouse, by keyboard, or by assigning Checked.
class TCheckBox : public TControl {
public:
  explicit TCheckBox(TComponent* owner);
  ~TCheckBox() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  bool Checked() const;
  void SetChecked(bool checked);

  TNotifyEvent OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }

private:
  std::string FCaption;
  TNotifyEvent FOnClick;
};
