#include <Scribolant/Control.h>

#include "QtBridge.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>

using namespace Scribolant::Internal;

namespace {
const TFont& DefaultControlFont() {
  static const TFont font;
  return font;
}
} // namespace

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), FWidget(std::make_unique<QPointer<QWidget>>(widget)) {}

// Both links of the tree are undone before the widget goes, so no child or parent keeps a pointer
// to this control. Deleting the widget also deletes its child widgets; the children's QPointers
// then turn null, and their own destructors delete nothing twice.
TControl::~TControl() {
  Destroying();
  for (TControl* child : FControls)
    child->FParent = nullptr;
  FControls.clear();
  if (FParent) {
    auto& siblings = FParent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    FParent = nullptr;
  }
  delete FWidget->data();
}

QWidget* TControl::Handle() const {
  return FWidget->data();
}

void TControl::DestroyHandleLater() {
  QWidget* w = Handle();
  if (!w) return;
  w->hide();
  w->setParent(nullptr);
  w->deleteLater();
  *FWidget = nullptr;
}

int TControl::Left() const {
  return Handle() ? Handle()->x() : 0;
}
int TControl::Top() const {
  return Handle() ? Handle()->y() : 0;
}
int TControl::Width() const {
  return Handle() ? Handle()->width() : 0;
}
int TControl::Height() const {
  return Handle() ? Handle()->height() : 0;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (QWidget* w = Handle()) w->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

// Asks isHidden() rather than isVisible(), so a child control counts as visible even while the
// form around it is not showing.
bool TControl::Visible() const {
  return Handle() && !Handle()->isHidden();
}

void TControl::SetVisible(bool visible) {
  if (QWidget* w = Handle()) w->setVisible(visible);
}

bool TControl::Enabled() const {
  return Handle() && Handle()->isEnabled();
}

void TControl::SetEnabled(bool enabled) {
  if (QWidget* w = Handle()) w->setEnabled(enabled);
}

// Setting the same parent again moves the control to the end of the parent's list.
void TControl::SetParent(TControl* parent) {
  if (FParent) {
    auto& siblings = FParent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  FParent = parent;
  if (parent) parent->FControls.push_back(this);
  QWidget* w = Handle();
  if (!w) return;
  // QWidget::setParent() hides the widget and moves it to the parent's origin, so the geometry is
  // saved before and restored after, and the widget is shown again.
  const QRect geometry = w->geometry();
  w->setParent(parent ? parent->ClientHandle() : nullptr);
  w->setGeometry(geometry);
  if (parent) w->show();
  if (!FFont) FontChanged();
}

const TFont* TControl::Font() const {
  if (FFont) return FFont.get();
  if (FParent) return FParent->Font();
  return &DefaultControlFont();
}

// Null drops the control's own font and returns to the inherited one. An existing font is assigned
// in place, so a pointer got from Font() stays valid.
void TControl::SetFont(const TFont* font) {
  if (!font) {
    FFont.reset();
  } else if (FFont) {
    FFont->Assign(*font);
  } else {
    FFont = std::make_unique<TFont>(*font);
  }
  FontChanged();
}

void TControl::FontChanged() {
  if (QWidget* w = Handle()) {
    const TFont* font = Font();
    w->setFont(font->QtFont());
    QPalette palette = w->palette();
    const QColor text = ToQColor(font->Color());
    // Different widgets draw their text with different palette roles, so all three get the font's
    // colour.
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    w->setPalette(palette);
  }
  // A child for which ParentFont() is false ends the walk for its whole branch.
  for (TControl* child : FControls)
    if (child->ParentFont()) child->FontChanged();
}

void TControl::SetColor(TColor color) {
  FColor = color;
  if (QWidget* w = Handle()) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    w->setPalette(palette);
    // Without this, a plain child widget would not paint its Window colour.
    w->setAutoFillBackground(true);
  }
}

bool TControl::TabStop() const {
  QWidget* w = Handle();
  // Compares the masked bit, so Qt::StrongFocus, which contains Qt::TabFocus, counts, while
  // Qt::ClickFocus alone does not.
  return w && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void TControl::SetHint(const std::string& hint) {
  FHint = hint;
  if (QWidget* w = Handle()) w->setToolTip(ToQString(hint));
}

void TControl::SetAccessibleName(const std::string& name) {
  if (QWidget* w = Handle()) w->setAccessibleName(ToQString(name));
}

void TControl::SetAccessibleDescription(const std::string& description) {
  if (QWidget* w = Handle()) w->setAccessibleDescription(ToQString(description));
}

std::string TControl::AccessibleName() const {
  return Handle() ? FromQString(Handle()->accessibleName()) : std::string();
}

void TControl::SetFocus() {
  if (QWidget* w = Handle()) w->setFocus(Qt::OtherFocusReason);
}

bool TControl::Focused() const {
  QWidget* w = Handle();
  return w && (w->hasFocus() || (w->focusProxy() && w->focusProxy()->hasFocus()));
}
