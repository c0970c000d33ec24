/*
 * An integer editor whose only store of the value is its text. Value parses that text on each
 * call, and SetValue writes a range-checked number back. Typing is loosely filtered, so the text
 * may be incomplete or out of range until the focus leaves, when Exit corrects it. Text changes,
 * typed or set by code, reach the change handler through the line edit's signal.
 */
#include <Scribolant/SpinEdit.h>

#include "QtBridge.h"
#include <Scribolant/ErrorReport.h>

#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>
#include <climits>
#include <optional>

using namespace Scribolant;
using namespace Scribolant::Internal;

class TSpinEditWidget : public QAbstractSpinBox {
public:
  explicit TSpinEditWidget(TSpinEdit* spin) : FSpin(spin) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
      Guarded([&] {
        if (FSpin) FSpin->Changed();
      });
    });
  }
  void Forget() { FSpin = nullptr; }
  QLineEdit* Edit() const { return lineEdit(); }

  void stepBy(int steps) override {
    Guarded([&] {
      if (FSpin) FSpin->Step(steps);
    });
  }
  // Filters characters, not numbers: "-" or "1.5" passes, so half-typed input is possible, and
  // WholeNumber later decides what counts as a number.
  QValidator::State validate(QString& input, int&) const override {
    for (QChar c : input)
      if (!c.isDigit() && c != u'+' && c != u'-' && c != u'.' && c != u',')
        return QValidator::Invalid;
    return QValidator::Acceptable;
  }
  // Leaves the text alone; correcting it is Exit's job.
  void fixup(QString&) const override {}

protected:
  // Both arrows stay enabled even at a limit, where SetValue holds the result in range.
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  void focusOutEvent(QFocusEvent* e) override {
    QAbstractSpinBox::focusOutEvent(e);
    Guarded([&] {
      if (FSpin) FSpin->Exit();
    });
  }

private:
  TSpinEdit* FSpin;
};

namespace {
TSpinEditWidget* Widget(const TSpinEdit* spin) {
  return static_cast<TSpinEditWidget*>(spin->Handle());
}
} // namespace

TSpinEdit::TSpinEdit(TComponent* owner) : TControl(owner, new TSpinEditWidget(this)) {
  SetValue(0);
  TControl::SetBounds(0, 0, 121, 22);
}

TSpinEdit::~TSpinEdit() {
  Destroying();
  // From here a late signal or focus event from the widget finds no control to call.
  if (TSpinEditWidget* w = Widget(this)) w->Forget();
}

std::string TSpinEdit::Text() const {
  return Widget(this) ? FromQString(Widget(this)->Edit()->text()) : std::string();
}

void TSpinEdit::SetText(const std::string& text) {
  if (TSpinEditWidget* w = Widget(this)) w->Edit()->setText(ToQString(text));
}

namespace {
// The text as a whole number (an optional sign and one or more digits, nothing else), held to
// one beyond the range of int either way; none for any other text.
std::optional<long long> WholeNumber(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text or a lone sign has no digits and is no number.
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // Capping at 2147483649 after each digit keeps long input from overflowing, while the value
    // and its negative both stay outside int, so callers can still tell it was too large.
    value = std::min(value * 10 + (text[i] - '0'), 2LL + INT_MAX);
  }
  return negative ? -value : value;
}
} // namespace

int TSpinEdit::Value() const {
  const std::optional<long long> value = WholeNumber(Text());
  if (!value || *value < INT_MIN || *value > INT_MAX) return FMinValue;
  return int(*value);
}

int TSpinEdit::CheckValue(int value) const {
  // Equal limits switch the range check off, so any int passes.
  if (FMaxValue == FMinValue) return value;
  if (value < FMinValue) return FMinValue;
  if (value > FMaxValue) return FMaxValue;
  return value;
}

void TSpinEdit::SetValue(int value) {
  SetText(std::to_string(CheckValue(value)));
}

void TSpinEdit::Changed() {
  if (FOnChange) FOnChange(this);
}

void TSpinEdit::Step(int steps) {
  // Computed in long long so that a step from near INT_MAX cannot overflow before it is clamped.
  // Text that is no number steps from FMinValue.
  const long long next = (long long)Value() + (long long)steps * FIncrement;
  SetValue(int(std::clamp<long long>(next, INT_MIN, INT_MAX)));
}

void TSpinEdit::Exit() {
  // A number beyond int reads as MinValue, yet it is still a number outside the range.
  const std::optional<long long> value = WholeNumber(Text());
  // Text that is no whole number is left as typed, though Value reads it as FMinValue.
  if (!value) return;
  const int held = int(std::clamp<long long>(*value, INT_MIN, INT_MAX));
  // Compares with the unclamped number: 5000000000 parses as 2147483649, is held to 2147483647,
  // differs, and is rewritten even with no range set. An in-range number keeps its typed form,
  // such as "007".
  if (CheckValue(held) != *value) SetValue(held);
}
