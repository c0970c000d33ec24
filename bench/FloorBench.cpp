// The floors: the same work done directly on the toolkit, with nothing of ours in between.
#include "Scene.h"

#include <QFontMetrics>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {
using namespace bench;

// The snapshot copied back by a plain block copy.
void Floor_Memcpy(benchmark::State& state) {
  const QImage snapshot = Picture();
  QImage target(PictureWidth, PictureHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    std::memcpy(target.bits(), snapshot.constBits(), std::size_t(snapshot.sizeInBytes()));
    benchmark::DoNotOptimize(target.bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Floor_Memcpy);

void Floor_DrawImage(benchmark::State& state) {
  const QImage snapshot = Picture();
  QImage target(PictureWidth, PictureHeight, QImage::Format_RGB32);
  QPainter p(&target);
  for (auto _ : state) {
    p.drawImage(0, 0, snapshot);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Floor_DrawImage);

void Floor_DrawTextLine(benchmark::State& state) {
  QImage target = Picture();
  const auto captions = Captions(1);
  const QString text = QString::fromLatin1(captions[0].Text.c_str());
  QPainter p(&target);
  p.setFont(CaptionFont());
  p.setPen(TextColor);
  const int ascent = p.fontMetrics().ascent();
  for (auto _ : state) {
    p.drawText(captions[0].At + QPoint(0, ascent), text);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Floor_DrawTextLine);

// The repaint as one would write it on QPainter: the snapshot, each caption's shadow and text
// (the last caption first, as the component draws them), and the four handles of the selected one.
void Floor_NaiveRepaint(benchmark::State& state) {
  const QImage snapshot = Picture();
  QImage target(PictureWidth, PictureHeight, QImage::Format_RGB32);
  const auto captions = Captions(int(state.range(0)));
  std::vector<QString> texts;
  for (const auto& c : captions)
    texts.push_back(QString::fromLatin1(c.Text.c_str()));
  const QFont font = CaptionFont();
  const QFontMetrics metrics(font, &target);
  const int ascent = metrics.ascent();
  QRect box;
  if (!captions.empty())
    box = QRect(captions[0].At, QSize(metrics.horizontalAdvance(texts[0]), metrics.height()));
  const QPoint corners[4] = {box.topLeft(), box.bottomRight() + QPoint(1, 1),
                             QPoint(box.right() + 1, box.top()),
                             QPoint(box.left(), box.bottom() + 1)};
  for (auto _ : state) {
    QPainter p(&target);
    p.drawImage(0, 0, snapshot);
    p.setFont(font);
    for (std::size_t i = captions.size(); i-- > 0;) {
      const QPoint at = captions[i].At + QPoint(0, ascent);
      p.setPen(ShadowColor);
      p.drawText(at + QPoint(1, 1), texts[i]);
      p.setPen(TextColor);
      p.drawText(at, texts[i]);
    }
    if (!captions.empty()) {
      p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
      for (const QPoint& c : corners)
        p.fillRect(QRect(c.x() - HandleHalf, c.y() - HandleHalf, 2 * HandleHalf, 2 * HandleHalf),
                   HandleColor);
    }
    p.end();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Floor_NaiveRepaint)->Apply(CaptionCounts);

// One drag step as the toolkit would do it at best: the previous outline erased and the next one
// drawn, each as four non-overlapping one-pixel bands combined by exclusive-or.
void Floor_DragStep(benchmark::State& state) {
  QImage target = Picture();
  const auto captions = Captions(1);
  const QFontMetrics metrics(CaptionFont(), &target);
  const QSize size(metrics.horizontalAdvance(QString::fromLatin1(captions[0].Text.c_str())),
                   metrics.height());
  QPainter p(&target);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QColor red(255, 0, 0);
  auto outline = [&](QPoint at) {
    const QRect r(at, size);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), red);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), red);
    p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), red);
    p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), red);
  };
  QPoint at = captions[0].At;
  int step = 0;
  for (auto _ : state) {
    const QPoint next = captions[0].At + QPoint(step & 7, (step >> 1) & 3);
    outline(at);
    outline(next);
    at = next;
    ++step;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Floor_DragStep);

} // namespace
