#pragma once
#include <Scribolant/Control.h>
#include <Scribolant/Events.h>

#include <string>

// A one-line text box with no length limit. OnChange runs after every change of the text: each
// keystroke, paste or cut, and each assignment of Text.
class TEdit : public TControl {
public:
  explicit TEdit(TComponent* owner);
  ~TEdit() override;

  std::string Text() const;
  void SetText(const std::string& text);

  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

private:
  TNotifyEvent FOnChange;
};
