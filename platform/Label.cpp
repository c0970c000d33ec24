/*
 * Shows a caption in a QLabel as plain text, so markup in it appears literally, and resizes the
 * widget whenever the caption changes.
 */
#include "Label.h"

#include "QtBridge.h"

#include <QLabel>

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel) {
  static_cast<QLabel*>(Handle())->setTextFormat(Qt::PlainText);
}

TLabel::~TLabel() { Destroying(); }

void TLabel::SetCaption(const std::string& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  if (auto* label = static_cast<QLabel*>(Handle())) {
    label->setText(ToQString(caption));
    label->adjustSize();
  }
}
