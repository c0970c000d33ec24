// The peer: the same scene held by QGraphicsScene (the picture as a pixmap item, each caption as a
// shadow and a text item) and rendered into an image of the picture's size.
#include "Scene.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {
using namespace bench;

void Peer_GraphicsScene(benchmark::State& state) {
  QGraphicsScene scene(0, 0, PictureWidth, PictureHeight);
  scene.addItem(new QGraphicsPixmapItem(QPixmap::fromImage(Picture())));
  const QFont font = CaptionFont();
  const auto captions = Captions(int(state.range(0)));
  // Later items lie above earlier ones: the last caption first, each shadow under its text.
  for (std::size_t i = captions.size(); i-- > 0;) {
    const QString text = QString::fromLatin1(captions[i].Text.c_str());
    for (int shadow = 1; shadow >= 0; --shadow) {
      auto* item = new QGraphicsSimpleTextItem(text);
      item->setFont(font);
      item->setBrush(shadow ? ShadowColor : TextColor);
      item->setPen(Qt::NoPen);
      item->setPos(captions[i].At + QPoint(shadow, shadow));
      scene.addItem(item);
    }
  }
  QImage target(PictureWidth, PictureHeight, QImage::Format_RGB32);
  const QRectF area(0, 0, PictureWidth, PictureHeight);
  for (auto _ : state) {
    QPainter p(&target);
    scene.render(&p, area, area);
    p.end();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Peer_GraphicsScene)->Apply(CaptionCounts);

} // namespace
