/*
 * Shows a caption through a QLabel reached by Handle(). Changes to the caption, font, bounds or
 * auto-size switch end in AdjustSize, which refits the widget. The label can also name a focus
 * control as its buddy, and removal notices clear that pointer before it can dangle.
 */
#include <Scribolant/Label.h>

#include "QtBridge.h"

#include <QLabel>

using namespace Scribolant::Internal;

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel) {
  auto* label = static_cast<QLabel*>(Handle());
  // Otherwise QLabel guesses the format and renders a caption that looks like HTML as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setMargin(0);
  label->setIndent(0);
}

TLabel::~TLabel() {
  Destroying();
}

void TLabel::SetCaption(const std::string& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  if (auto* label = static_cast<QLabel*>(Handle())) label->setText(ToQString(caption));
  AdjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
  FAutoSize = autoSize;
  AdjustSize();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  // Runs after the base, so with auto-size on the given position holds but the width and height
  // are replaced.
  AdjustSize();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!FAutoSize) return;
  if (auto* label = static_cast<QLabel*>(Handle())) {
    const QFontMetrics m(label->font());
    // An empty caption gets width 0 but keeps one line's height.
    const int width = FCaption.empty() ? 0 : m.horizontalAdvance(label->text());
    label->resize(width, m.height());
  }
}

void TLabel::SetFocusControl(TControl* control) {
  // The old control's registration goes first; the new one makes Notification run before that
  // control is destroyed.
  if (FFocusControl) RemoveFreeNotification(FFocusControl);
  FFocusControl = control;
  if (control) FreeNotification(control);
  if (auto* label = static_cast<QLabel*>(Handle()))
    label->setBuddy(control ? control->Handle() : nullptr);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) {
    FFocusControl = nullptr;
    if (auto* label = static_cast<QLabel*>(Handle())) label->setBuddy(nullptr);
  }
}
