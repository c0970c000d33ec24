/*
 * A button that never takes the focus and can stay down as one of a group. A click on the widget
 * reaches Click, which presses the button through SetDown and then calls the handler. SetDown
 * releases the group's other buttons under the same parent. Glyph changes are turned into a pixmap
 * stored in the widget, so painting only reads finished state.
 */
#include <Scribolant/SpeedButton.h>

#include "Glyph.h"
#include "QtBridge.h"
#include <Scribolant/ErrorReport.h>

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

using namespace Scribolant;
using namespace Scribolant::Internal;

class TSpeedButtonWidget : public QAbstractButton {
public:
  explicit TSpeedButtonWidget(TSpeedButton* button) : FButton(button) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
      Guarded([&] {
        if (FButton) FButton->Click();
      });
    });
  }
  void Forget() { FButton = nullptr; }
  QPixmap Pixmap;

protected:
  bool event(QEvent* e) override {
    // A flat button's frame depends on the pointer being over it, so entering and leaving must
    // both repaint.
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) update();
    return QAbstractButton::event(e);
  }
  void paintEvent(QPaintEvent*) override {
    Guarded([&] {
      if (!FButton) return;
      QPainter p(this);
      const QRect r = rect();
      const bool pressed = isDown();
      const bool down = FButton->FDown || pressed;
      if (FButton->FDown && !pressed) {
        // A button that stays down shows a light dotted face.
        p.fillRect(r.adjusted(1, 1, -1, -1), ToQColor(clBtnFace));
        p.fillRect(r.adjusted(1, 1, -1, -1), QBrush(ToQColor(clBtnHighlight), Qt::Dense4Pattern));
      }
      // A flat button is framed only while down, or while enabled and under the mouse.
      const bool framed = down || !FButton->FFlat || (isEnabled() && underMouse());
      if (framed) {
        const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
        p.setPen(down ? dark : light);
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        p.setPen(down ? light : dark);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
      }
      if (!Pixmap.isNull()) {
        const int shift = down ? 1 : 0;
        // Centred, then moved one pixel right and down when pressed: a 16-pixel-wide glyph in a
        // 23-pixel-wide button starts at x = 3, or 4 when down.
        p.drawPixmap((width() - Pixmap.width()) / 2 + shift,
                     (height() - Pixmap.height()) / 2 + shift, Pixmap);
      }
    });
  }

private:
  TSpeedButton* FButton;
};

TSpeedButton::TSpeedButton(TComponent* owner)
    : TControl(owner, new TSpeedButtonWidget(this)), FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->OnChange = [this](const TRect&) { GlyphChanged(); };
  TControl::SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() {
  Destroying();
  // The callback captures this, so it is cut before the button's members go.
  FGlyph->OnChange = nullptr;
  if (auto* w = static_cast<TSpeedButtonWidget*>(Handle())) w->Forget();
}

void TSpeedButton::GlyphChanged() {
  if (auto* w = static_cast<TSpeedButtonWidget*>(Handle())) {
    w->Pixmap = TransparentGlyph(FGlyph->Image());
    w->update();
  }
}

void TSpeedButton::SetGroupIndex(int index) {
  FGroupIndex = index;
  // Applies the new group's rule at once: a down button releases its new group-mates, and with
  // index 0 SetDown turns the request into a release.
  if (FDown) SetDown(true);
}

void TSpeedButton::SetDown(bool down) {
  // Group 0 means no group, and such a button cannot stay down.
  if (FGroupIndex == 0) down = false;
  FDown = down;
  if (down && Parent()) {
    for (TControl* sibling : Parent()->Controls()) {
      auto* other = dynamic_cast<TSpeedButton*>(sibling);
      if (other && other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
        // Written directly rather than through SetDown, so only the flag and the repaint follow;
        // no click handler runs.
        other->FDown = false;
        if (QWidget* w = other->Handle()) w->update();
      }
    }
  }
  if (QWidget* w = Handle()) w->update();
}

void TSpeedButton::SetFlat(bool flat) {
  FFlat = flat;
  if (QWidget* w = Handle()) w->update();
}

void TSpeedButton::Click() {
  // A grouped button that is already down stays down when clicked, yet the handler still runs.
  if (FGroupIndex != 0 && !FDown) SetDown(true);
  if (FOnClick) FOnClick(this);
}
