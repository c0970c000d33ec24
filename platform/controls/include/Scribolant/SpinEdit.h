#pragma once
#include <Scribolant/Control.h>
#include <Scribolant/Events.h>

#include <string>

// A number field with up and down arrows.
//
// Value is the text read as a whole number (an optional sign and digits); any other text, an
// empty one too, and a number beyond int read as MinValue. Typing may leave numbers outside
// MinValue..MaxValue (beyond int too); when the focus leaves the field such a number becomes the
// nearer limit, while an empty or unreadable text stays as it is. The arrows, the Up and Down keys
// and the wheel step the value by Increment within the range. Only digits, signs and decimal
// separators can be typed. OnChange runs after every change of the text.
class TSpinEdit : public TControl {
public:
  explicit TSpinEdit(TComponent* owner);
  ~TSpinEdit() override;

  int MinValue() const { return FMinValue; }
  void SetMinValue(int value) { FMinValue = value; }
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int value) { FMaxValue = value; }
  int Increment() const { return FIncrement; }
  void SetIncrement(int increment) { FIncrement = increment; }

  int Value() const;
  // Shows the value held within the range.
  void SetValue(int value);
  std::string Text() const;
  void SetText(const std::string& text);

  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

private:
  friend class TSpinEditWidget;
  int CheckValue(int value) const;
  void Changed();
  void Step(int steps);
  void Exit();

  int FMinValue = 0;
  int FMaxValue = 0;
  int FIncrement = 1;
  TNotifyEvent FOnChange;
};
