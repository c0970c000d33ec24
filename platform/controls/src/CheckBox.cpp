/*
 * Puts a QCheckBox behind the control interface and passes the widget's toggled signal to FOnClick
 * inside Guarded.
 */
#include <Scribolant/CheckBox.h>

#include "QtBridge.h"
#include <Scribolant/ErrorReport.h>

#include <QCheckBox>

using namespace Scribolant;
using namespace Scribolant::Internal;

namespace {
QCheckBox* Widget(const TCheckBox* box) {
  return static_cast<QCheckBox*>(box->Handle());
}
} // namespace

TCheckBox::TCheckBox(TComponent* owner) : TControl(owner, new QCheckBox) {
  QCheckBox* w = Widget(this);
  QObject::connect(w, &QCheckBox::toggled, w, [this] {
    Guarded([&] {
      if (FOnClick) FOnClick(this);
    });
  });
  TControl::SetBounds(0, 0, 97, 17);
}

TCheckBox::~TCheckBox() {
  Destroying();
  // The base destructor deletes the widget only after FOnClick is gone, so the connection ends
  // here.
  if (QCheckBox* w = Widget(this)) w->disconnect();
}

void TCheckBox::SetCaption(const std::string& caption) {
  FCaption = caption;
  if (QCheckBox* w = Widget(this)) w->setText(ToQString(caption));
}

bool TCheckBox::Checked() const {
  return Widget(this) && Widget(this)->isChecked();
}

// A value that differs from the current one emits toggled, so FOnClick also runs for changes made
// by code.
void TCheckBox::SetChecked(bool checked) {
  if (QCheckBox* w = Widget(this)) w->setChecked(checked);
}
