/*
 * Wraps a QLineEdit as a control and reports changes of its text to FOnChange inside Guarded.
 */
#include <Scribolant/Edit.h>

#include "QtBridge.h"
#include <Scribolant/ErrorReport.h>

#include <QLineEdit>
#include <climits>

using namespace Scribolant;
using namespace Scribolant::Internal;

namespace {
QLineEdit* Widget(const TEdit* edit) {
  return static_cast<QLineEdit*>(edit->Handle());
}
} // namespace

TEdit::TEdit(TComponent* owner) : TControl(owner, new QLineEdit) {
  QLineEdit* w = Widget(this);
  // Lifts QLineEdit's default limit of 32767 characters, beyond which SetText() would cut the
  // text.
  w->setMaxLength(INT_MAX);
  // Unlike textEdited, textChanged also fires for setText(), so a SetText() that changes the text
  // runs FOnChange.
  QObject::connect(w, &QLineEdit::textChanged, w, [this] {
    Guarded([&] {
      if (FOnChange) FOnChange(this);
    });
  });
  TControl::SetBounds(0, 0, 121, 21);
}

TEdit::~TEdit() {
  Destroying();
  if (QLineEdit* w = Widget(this)) w->disconnect();
}

std::string TEdit::Text() const {
  return Widget(this) ? FromQString(Widget(this)->text()) : "";
}

void TEdit::SetText(const std::string& text) {
  if (QLineEdit* w = Widget(this)) w->setText(ToQString(text));
}
