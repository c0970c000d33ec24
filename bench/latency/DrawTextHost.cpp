// The plainest peer: a widget that paints the picture and every caption with drawText (shadow,
// then text, the last caption first so that caption 0 is on top), the selected caption's handles
// and the outline of a caption being placed. Every change repaints the whole widget.
#include "Host.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <optional>

namespace latency {

namespace {
// The input handlers only change the state below and ask for an update; paintEvent then draws
// everything anew from that state.
class TDrawTextWidget : public QWidget, public THost {
public:
  TDrawTextWidget(QSize picture, const std::vector<bench::Caption>& captions)
      : Picture(bench::Picture(picture)), Captions(captions), Font(bench::CaptionFont()) {
    setFixedSize(picture);
    setFocusPolicy(Qt::StrongFocus);
    // Qt need not clear the background first, because the picture covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  const char* Name() const override { return "drawText widget"; }
  bool Supports(TAction) const override { return true; }
  QWidget* Window() override { return this; }
  void UseTextTool(bool text) override { TextTool = text; }
  QRect FirstBox() const override { return Box(Captions[0]); }
  void SelectFirst() override {
    Selected = 0;
    update();
  }
  QRect SelectedBox() const override {
    return Selected >= 0 ? Box(Captions[std::size_t(Selected)]) : QRect();
  }
  // Takes back one change only, as Last is emptied afterwards. A placed caption is at the end of
  // the list, so popping removes it; a deleted one returns to its old index, and a dropped one
  // gets its former copy back.
  void Undo() override {
    if (!Last) return;
    if (Last->Kind == TAction::Placing)
      Captions.pop_back();
    else if (Last->Kind == TAction::Delete)
      Captions.insert(Captions.begin() + Last->Index, Last->Was);
    else
      Captions[std::size_t(Last->Index)] = Last->Was;
    Last.reset();
    Selected = -1;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, Picture);
    p.setFont(Font);
    // drawText places the baseline, while At is the top-left corner, so the ascent is added.
    const int ascent = QFontMetrics(Font).ascent();
    for (std::size_t i = Captions.size(); i-- > 0;) {
      const QString text = QString::fromLatin1(Captions[i].Text.c_str());
      const QPoint at = Captions[i].At + QPoint(0, ascent);
      p.setPen(bench::ShadowColor);
      p.drawText(at + QPoint(1, 1), text);
      p.setPen(bench::TextColor);
      p.drawText(at, text);
    }
    if (Selected >= 0) {
      const QRect b = Box(Captions[std::size_t(Selected)]);
      // QRect's right and bottom lie inside the box, so one is added to reach its edge. A box at
      // (10, 20) of 100 by 30 has its last handle centred on (110, 50), filling 8 by 8 pixels from
      // (106, 46).
      for (const QPoint c : {b.topLeft(), b.topRight() + QPoint(1, 0),
                             b.bottomLeft() + QPoint(0, 1), b.bottomRight() + QPoint(1, 1)})
        p.fillRect(QRect(c - QPoint(bench::HandleHalf, bench::HandleHalf),
                         QSize(2 * bench::HandleHalf, 2 * bench::HandleHalf)),
                   bench::HandleColor);
    }
    p.setPen(Qt::red);
    p.setBrush(Qt::NoBrush);
    // Normalized because the mouse may go up or left of the press. The outline is drawn one pixel
    // past the rectangle's size, which the - 1 makes up for.
    if (Band) p.drawRect(Band->normalized().adjusted(0, 0, -1, -1));
    // During a drag only this outline moves; the caption stays where it was until the release.
    if (Dragged && Selected >= 0)
      p.drawRect(Box(Captions[std::size_t(Selected)]).translated(*Dragged - Press));
  }

  void mousePressEvent(QMouseEvent* e) override {
    Press = e->position().toPoint();
    if (TextTool) {
      Band = QRect(Press, Press);
    } else {
      Selected = -1; // the one placed last first, as the component picks
      for (std::size_t i = Captions.size(); i-- > 0;)
        if (Box(Captions[i]).contains(Press)) {
          Selected = int(i);
          break;
        }
      // Set even when nothing was hit; moving and painting also test Selected, so such a drag has
      // no effect.
      Dragged = Press;
    }
    update();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (Band) {
      Band->setBottomRight(e->position().toPoint());
      update();
    } else if (Dragged && Selected >= 0) {
      Dragged = e->position().toPoint();
      update();
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    Dragged.reset();
    if (Band) {
      Band.reset();
      // The caption goes where the mouse was pressed, whatever the size of the band.
      Captions.push_back({Press, "Scribolant"});
      Selected = int(Captions.size()) - 1;
      Last = TChange{TAction::Placing, Selected, {}};
    } else if (Selected >= 0 && at != Press) {
      // The copy is taken before the move so that Undo finds the old position. A press at (50, 60)
      // released at (55, 58) shifts the caption by (5, -2). A click without movement records
      // nothing and leaves the earlier change to undo.
      Last = TChange{TAction::Drop, Selected, Captions[std::size_t(Selected)]};
      Captions[std::size_t(Selected)].At += at - Press;
    } else {
      return;
    }
    update();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() != Qt::Key_Delete || Selected < 0) return;
    // Index and copy are saved before the erase, which invalidates both the position and the
    // caption.
    Last = TChange{TAction::Delete, Selected, Captions[std::size_t(Selected)]};
    Captions.erase(Captions.begin() + Selected);
    Selected = -1;
    update();
  }

private:
  // Measured anew on each call from the caption's text; hit testing, handles and the drag outline
  // share it and so agree.
  QRect Box(const bench::Caption& c) const {
    const QFontMetrics m(Font);
    return QRect(c.At, QSize(m.horizontalAdvance(QString::fromLatin1(c.Text.c_str())), m.height()));
  }

  struct TChange {
    TAction Kind;
    int Index;
    bench::Caption Was;
  };
  QImage Picture;
  std::vector<bench::Caption> Captions;
  QFont Font;
  bool TextTool = false;
  // An index into Captions, or -1 for none. Code that removes captions resets it, since it would
  // otherwise point at another caption or past the end.
  int Selected = -1;
  QPoint Press;
  std::optional<QRect> Band;
  std::optional<QPoint> Dragged; // the mouse while a caption is dragged
  std::optional<TChange> Last;
};
} // namespace

// The widget has no parent, so the returned pointer is its sole owner.
std::unique_ptr<THost> DrawTextHost(QSize picture, const std::vector<bench::Caption>& captions) {
  return std::make_unique<TDrawTextWidget>(picture, captions);
}

} // namespace latency
