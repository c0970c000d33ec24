/*
 * Wraps a QPushButton whose clicks, from whatever input, arrive through one Qt signal at Click(),
 * which either closes the surrounding form or runs the handler. The stock glyphs are painted in
 * code each time SetKind chooses one.
 */
#include <Scribolant/BitBtn.h>

#include "QtBridge.h"
#include <Scribolant/ErrorReport.h>
#include <Scribolant/Form.h>

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace Scribolant;
using namespace Scribolant::Internal;

namespace {
constexpr int GlyphSize = 18;

QPixmap NewGlyph() {
  // A new pixmap holds undefined pixels, so it must be filled before anything is painted on it.
  QPixmap pixmap(GlyphSize, GlyphSize);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// An open door: a dark doorway in its frame, the door swung open towards the viewer.
QPixmap CloseGlyph() {
  QPixmap pixmap = NewGlyph();
  QPainter p(&pixmap);
  p.setPen(QColor(0, 0, 0));
  p.setBrush(QColor(0, 0, 0));
  // The one-pixel outline adds a pixel to each dimension: the doorway covers x 6 to 15 and y 1 to
  // 16.
  p.drawRect(6, 1, 9, 15);
  QPolygon door;
  door << QPoint(6, 1) << QPoint(11, 3) << QPoint(11, 17) << QPoint(6, 16);
  p.setBrush(QColor(0, 128, 128));
  p.drawPolygon(door);
  p.setPen(QColor(255, 255, 0));
  p.drawPoint(9, 10);
  p.setPen(QColor(128, 128, 128));
  p.drawLine(2, 17, 16, 17);
  return pixmap;
}

// A question mark with a dark shadow.
QPixmap HelpGlyph() {
  QPixmap pixmap = NewGlyph();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath mark;
  mark.moveTo(5, 6);
  mark.cubicTo(5, 1.5, 13, 1.5, 13, 6);
  mark.cubicTo(13, 9, 9, 9, 9, 12);
  auto stroke = [&](const QColor& color, QPointF offset) {
    p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark.translated(offset));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(9, 15.2) + offset, 1.6, 1.6);
  };
  // The shadow goes first, one pixel right and down, so that the coloured mark covers it.
  stroke(QColor(0, 0, 0), QPointF(1, 1));
  stroke(QColor(0, 128, 128), QPointF(0, 0));
  return pixmap;
}

QPushButton* Widget(const TBitBtn* button) {
  return static_cast<QPushButton*>(button->Handle());
}
} // namespace

TBitBtn::TBitBtn(TComponent* owner) : TControl(owner, new QPushButton) {
  QPushButton* w = Widget(this);
  // Otherwise Enter in a dialog could press this button just because it has the focus.
  w->setAutoDefault(false);
  // Guarded keeps an exception from a handler out of Qt's signal code.
  QObject::connect(w, &QPushButton::clicked, w, [this] { Guarded([&] { Click(); }); });
  TControl::SetBounds(0, 0, 75, 25);
}

TBitBtn::~TBitBtn() {
  Destroying();
  // The base destructor deletes the widget later; until then no click may reach the lambda, which
  // holds this.
  if (QPushButton* w = Widget(this)) w->disconnect();
}

void TBitBtn::SetCaption(const std::string& caption) {
  FCaption = caption;
  if (QPushButton* w = Widget(this)) w->setText(ToQString(caption));
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  FKind = kind;
  QPushButton* w = Widget(this);
  if (!w) return;
  QPixmap glyph;
  const char* caption = "";
  switch (kind) {
  case bkClose:
    glyph = CloseGlyph();
    caption = "&Close";
    break;
  case bkHelp:
    glyph = HelpGlyph();
    caption = "&Help";
    break;
  case bkCustom:
    break;
  }
  w->setIcon(QIcon(glyph));
  w->setIconSize(QSize(GlyphSize, GlyphSize));
  // A caption already present stays, including one from an earlier kind: going from bkClose to
  // bkHelp changes the glyph but keeps "&Close".
  if (FCaption.empty()) SetCaption(caption);
}

void TBitBtn::Click() {
  if (FKind == bkClose) {
    // A close button that is on no form falls through to OnClick.
    if (TForm* form = GetParentForm(this)) {
      form->Close();
      return;
    }
  }
  if (FOnClick) FOnClick(this);
}
