/*
 * Draws a panel with up to two nested one-pixel bevels. The control holds the bevel settings and
 * asks for a repaint when one changes; its widget reads them back through a pointer while
 * painting. The control's destructor cuts that pointer, after which painting does nothing.
 */
#include <Scribolant/Panel.h>

#include "QtBridge.h"
#include <Scribolant/ErrorReport.h>

#include <QPainter>
#include <QWidget>

using namespace Scribolant;
using namespace Scribolant::Internal;

class TPanelWidget : public QWidget {
public:
  explicit TPanelWidget(TPanel* panel) : FPanel(panel) {}
  void Forget() { FPanel = nullptr; }

protected:
  void paintEvent(QPaintEvent*) override {
    Guarded([&] {
      if (!FPanel) return;
      QPainter p(this);
      QRect r = rect();
      Bevel(p, r, FPanel->FBevelOuter);
      // Uses the rectangle the outer bevel shrank: at 185 x 41 the outer covers columns 0 to 184,
      // the inner 1 to 183. With bvNone outside, the inner bevel sits on the edge.
      Bevel(p, r, FPanel->FBevelInner);
    });
  }

private:
  // Draws a one-pixel bevel just inside r and shrinks r by it.
  static void Bevel(QPainter& p, QRect& r, TPanelBevel bevel) {
    if (bevel == bvNone || r.width() < 2 || r.height() < 2) return;
    const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
    const QColor& topLeft = bevel == bvRaised ? light : dark;
    const QColor& bottomRight = bevel == bvRaised ? dark : light;
    p.setPen(topLeft);
    // Stops one pixel short because the top-right and bottom-left corners belong to the
    // bottomRight lines.
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    r.adjust(1, 1, -1, -1);
  }

  TPanel* FPanel;
};

TPanel::TPanel(TComponent* owner) : TControl(owner, new TPanelWidget(this)) {
  SetColor(clBtnFace);
  TControl::SetBounds(0, 0, 185, 41);
}

TPanel::~TPanel() {
  // Removal notices go out while the panel's members still exist; only then is the widget
  // detached.
  Destroying();
  if (auto* w = static_cast<TPanelWidget*>(Handle())) w->Forget();
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
  FBevelOuter = bevel;
  if (QWidget* w = Handle()) w->update();
}

void TPanel::SetBevelInner(TPanelBevel bevel) {
  FBevelInner = bevel;
  if (QWidget* w = Handle()) w->update();
}
