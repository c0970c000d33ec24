/*
 * Forwards place, visibility and parent to a Qt widget held through a guarded pointer, which turns
 * null once the widget is destroyed. The methods therefore test Handle() before using it, and the
 * geometry getters then answer 0.
 */
#include "Control.h"

#include <QPointer>
#include <QWidget>

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), FWidget(std::make_unique<QPointer<QWidget>>(widget)) {}

TControl::~TControl() {
  Destroying();
  delete FWidget->data();
}

QWidget* TControl::Handle() const { return FWidget->data(); }

int TControl::Left() const { return Handle() ? Handle()->x() : 0; }
int TControl::Top() const { return Handle() ? Handle()->y() : 0; }
int TControl::Width() const { return Handle() ? Handle()->width() : 0; }
int TControl::Height() const { return Handle() ? Handle()->height() : 0; }

void TControl::SetBounds(int left, int top, int width, int height) {
  if (QWidget* w = Handle()) w->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

bool TControl::Visible() const { return Handle() && !Handle()->isHidden(); }

void TControl::SetVisible(bool visible) {
  if (QWidget* w = Handle()) w->setVisible(visible);
}

void TControl::SetParent(TControl* parent) {
  FParent = parent;
  QWidget* w = Handle();
  if (!w) return;
  // Qt hides a widget whose parent changes, so the geometry is saved and put back, and the widget
  // is shown again on its new parent.
  const QRect geometry = w->geometry();
  w->setParent(parent ? parent->ClientHandle() : nullptr);
  w->setGeometry(geometry);
  if (parent) w->show();
}
