#pragma once
#include <Scribolant/Control.h>

#include <string>

// A control that shows one line of text. With AutoSize on (the default) it sizes itself to its
// text in its font, keeping its top-left corner. A label can name the control it labels (its
// focus control), which screen readers then announce by the label's text.
class TLabel : public TControl {
public:
  explicit TLabel(TComponent* owner);
  ~TLabel() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);

  TControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TControl* control);

  void SetBounds(int left, int top, int width, int height) override;
  void Notification(TComponent* component, TOperation operation) override;

protected:
  void FontChanged() override;

private:
  void AdjustSize();

  std::string FCaption;
  bool FAutoSize = true;
  TControl* FFocusControl = nullptr;
};
