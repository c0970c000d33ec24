// The strongest peer: a QGraphicsView of a scene holding the picture and one item per caption
// (shadow and text), each with QGraphicsItem::ItemCoordinateCache, so that the view repaints only
// the region that changed from the items' cached pixmaps. Placing adds an item under the others
// (caption 0 stays on top); the outline of a caption being placed is a rectangle item.
#include "Host.h"

#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace latency {

namespace {
class TCaptionItem : public QGraphicsItem {
public:
  TCaptionItem(const bench::Caption& c, const QFont& font)
      : Text(QString::fromLatin1(c.Text.c_str())), Font(font) {
    const QFontMetrics m(font);
    Box = QRectF(0, 0, m.horizontalAdvance(Text), m.height());
    // Leaves room for what paint draws outside Box, the shadow and the outer halves of the
    // handles, because the cached pixmap covers only boundingRect. A box of 100 by 15 gets an Ink
    // of 130 by 45 starting at (-15, -15).
    Ink = Box.adjusted(-m.height(), -m.height(), m.height(), m.height());
    Ascent = m.ascent();
    setPos(c.At);
    setCacheMode(ItemCoordinateCache);
    // setSelected has no effect on an item without this flag.
    setFlag(ItemIsSelectable);
  }
  QRectF boundingRect() const override { return Ink; }
  // Picking goes by Box alone; the default shape would take in the wide margin of Ink.
  QPainterPath shape() const override {
    QPainterPath path;
    path.addRect(Box);
    return path;
  }
  void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
    p->setFont(Font);
    p->setPen(bench::ShadowColor);
    // drawText takes the baseline, so Ascent puts the top of the text at 0. The shadow is drawn
    // first so that the text covers it.
    p->drawText(QPointF(1, Ascent + 1), Text);
    p->setPen(bench::TextColor);
    p->drawText(QPointF(0, Ascent), Text);
    if (isSelected())
      for (const QPointF c : {Box.topLeft(), Box.topRight(), Box.bottomLeft(), Box.bottomRight()})
        p->fillRect(QRectF(c - QPointF(bench::HandleHalf, bench::HandleHalf),
                           QSizeF(2 * bench::HandleHalf, 2 * bench::HandleHalf)),
                    bench::HandleColor);
  }
  QRectF Box, Ink;
  QString Text;
  QFont Font;
  int Ascent = 0;
};

class TGraphicsViewHost : public QGraphicsView, public THost {
public:
  TGraphicsViewHost(QSize picture, const std::vector<bench::Caption>& captions)
      : Font(bench::CaptionFont()) {
    setScene(&Scene);
    Scene.setSceneRect(0, 0, picture.width(), picture.height());
    Scene.setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    // Captions have Z values from 0 down, -9999 for the last of 10000, so the picture stays
    // beneath them.
    Scene.addPixmap(QPixmap::fromImage(bench::Picture(picture)))->setZValue(-1e9);
    for (const bench::Caption& c : captions)
      Add(c);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no frame and no scroll bars the viewport is exactly the scene rectangle, so window and
    // scene coordinates agree; FirstBox and the text tool's mouse handling rely on this.
    setFixedSize(picture);
    setFocusPolicy(Qt::StrongFocus);
  }
  ~TGraphicsViewHost() override { delete Deleted; }

  const char* Name() const override { return "QGraphicsView"; }
  bool Supports(TAction action) const override { return action != TAction::Drop; }
  QWidget* Window() override { return this; }
  void UseTextTool(bool text) override { TextTool = text; }
  QRect FirstBox() const override {
    return Items[0]->mapRectToScene(Items[0]->Box).toRect().adjusted(0, 0, -1, -1);
  }
  void SelectFirst() override {
    Scene.clearSelection();
    Items[0]->setSelected(true);
  }
  QRect SelectedBox() const override {
    for (const TCaptionItem* item : Items)
      if (item->isSelected())
        return item->mapRectToScene(item->Box).toRect().adjusted(0, 0, -1, -1);
    return {};
  }
  void Undo() override {
    if (Placed) {
      // Deleting the item also takes it out of the scene. Add put it last in Items, so pop_back
      // drops the same pointer.
      delete Placed;
      Items.pop_back();
      Placed = nullptr;
    }
    if (Deleted) {
      // Cleared first, or the caption would come back with its handles showing.
      Deleted->setSelected(false);
      Scene.addItem(Deleted);
      // The item kept its Z value, so its old index keeps Items in stacking order; caption 0
      // becomes Items[0] again, which FirstBox and SelectFirst need.
      Items.insert(Items.begin() + DeletedAt, Deleted);
      Deleted = nullptr;
    }
  }

protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (!TextTool) return QGraphicsView::mousePressEvent(e);
    Press = e->position().toPoint();
    Band = Scene.addRect(QRectF(Press, Press), QPen(Qt::red));
    Band->setZValue(1);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Band is set only between a text tool press and its release, so it also tells whether an
    // outline is being dragged.
    if (!Band) return QGraphicsView::mouseMoveEvent(e);
    // Normalized for drags up or left: from (100, 100) to (60, 80) the outline starts at (60, 80)
    // and is 40 by 20.
    Band->setRect(QRectF(Press, e->position()).normalized());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!Band) return QGraphicsView::mouseReleaseEvent(e);
    delete Band;
    Band = nullptr;
    // SelectedBox answers the first selected item in Items, and the new caption is last, so an
    // older selection must go.
    Scene.clearSelection();
    Placed = Add({Press, "Scribolant"});
    Placed->setSelected(true);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() != Qt::Key_Delete) return QGraphicsView::keyPressEvent(e);
    for (std::size_t i = 0; i < Items.size(); ++i)
      if (Items[i]->isSelected()) {
        Deleted = Items[i];
        DeletedAt = long(i);
        // removeItem hands the item to the caller, so from here Undo or the destructor must deal
        // with it.
        Scene.removeItem(Deleted);
        Items.erase(Items.begin() + DeletedAt);
        break;
      }
  }

private:
  TCaptionItem* Add(const bench::Caption& c) {
    auto* item = new TCaptionItem(c, Font);
    // The size is read before the push: the first caption gets 0, the tenth -9, and one placed
    // after ten gets -10.
    item->setZValue(-double(Items.size())); // later captions under earlier ones
    Scene.addItem(item);
    Items.push_back(item);
    return item;
  }

  QGraphicsScene Scene;
  QFont Font;
  std::vector<TCaptionItem*> Items; // owned by the scene
  bool TextTool = false;
  QPoint Press;
  QGraphicsRectItem* Band = nullptr;
  TCaptionItem* Placed = nullptr;
  TCaptionItem* Deleted = nullptr; // out of the scene: owned here until put back
  long DeletedAt = 0;
};
} // namespace

std::unique_ptr<THost> GraphicsViewHost(QSize picture,
                                        const std::vector<bench::Caption>& captions) {
  return std::make_unique<TGraphicsViewHost>(picture, captions);
}

} // namespace latency
