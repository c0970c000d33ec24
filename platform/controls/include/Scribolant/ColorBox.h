#pragma once
#include <Scribolant/Color.h>
#include <Scribolant/Control.h>
#include <Scribolant/Events.h>

#include <string>

// A drop-down list of named colours, each with a swatch: the platform's 16 standard colours, its
// 4 extended colours and its system colours. OnChange runs when the user selects an entry (by
// mouse or keyboard); assigning Selected does not run it.
class TColorBox : public TControl {
public:
  explicit TColorBox(TComponent* owner);
  ~TColorBox() override;

  TColor Selected() const;
  // Selects the entry of the colour; a colour that is not listed is added as a custom entry.
  void SetSelected(TColor color);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);

  int ItemCount() const;
  TColor Colors(int index) const;
  std::string ColorNames(int index) const;
  int ItemIndex() const;
  void SetItemIndex(int index);

  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

private:
  int FItemHeight = 16;
  TNotifyEvent FOnChange;
};
