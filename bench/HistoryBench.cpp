// The cost of one undo step against the number of captions. The history keeps per change only
// the caption it touched and that caption's state on either side, so a step (a nudge undone and
// redone, or a deletion in the middle of the list undone and redone) should cost the same with 10
// captions as with 100,000; only putting an entry back into the middle of the list moves the
// entries after it. Undo_Public is the host's call, whose repaint of every caption is the
// component's usual RedrawAll; RedrawAll_Alone is that repaint by itself, for comparison.
#include "History.h"
#include "Scene.h"
#include <Scribolant/Scribolant.h>

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Scribolant::Internal;

namespace {

std::vector<std::unique_ptr<TMyShape>> CaptionList(int n) {
  std::vector<std::unique_ptr<TMyShape>> shapes;
  shapes.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    auto t = std::make_unique<TMyText>();
    t->Caption = bench::Text(i);
    t->AddPoint(Point(i % 250, i % 200));
    t->AddPoint(Point(i % 250 + 40, i % 200 + 30));
    shapes.push_back(std::move(t));
  }
  return shapes;
}

void HistoryStep_Nudge(benchmark::State& state) {
  auto shapes = CaptionList(int(state.range(0)));
  TMyShape* current = shapes[shapes.size() / 2].get();
  current->Selected = true;
  TCaptions captions{shapes, current};
  THistory history;
  std::vector<TPoint> after = current->Points;
  for (TPoint& p : after)
    p = Point(p.X + 1, p.Y);
  auto change = std::make_unique<TNudgeChange>(current, current->Points, after);
  change->Before = change->After = {current, true};
  history.Record(std::move(change));
  for (auto _ : state) {
    history.Undo(captions);
    history.Redo(captions);
    benchmark::DoNotOptimize(current->Points.data());
  }
}
BENCHMARK(HistoryStep_Nudge)->Arg(10)->Arg(100000);

void HistoryStep_DeleteInTheMiddle(benchmark::State& state) {
  auto shapes = CaptionList(int(state.range(0)));
  TMyShape* current = nullptr;
  TCaptions captions{shapes, current};
  THistory history;
  const std::size_t middle = shapes.size() / 2;
  std::unique_ptr<TMyShape> removed = std::move(shapes[middle]);
  shapes.erase(shapes.begin() + std::ptrdiff_t(middle));
  history.Record(std::make_unique<TDeleteChange>(std::move(removed), middle));
  for (auto _ : state) {
    history.Undo(captions);
    history.Redo(captions);
    benchmark::DoNotOptimize(shapes.data());
  }
}
BENCHMARK(HistoryStep_DeleteInTheMiddle)->Arg(10)->Arg(100000);

// The component attached to the demo's picture with N captions, one of them selected.
struct TUndoStage {
  explicit TUndoStage(int n) : Image(nullptr), Component(nullptr) {
    Image.SetBounds(0, 0, bench::PictureWidth, bench::PictureHeight);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(bench::PictureWidth, bench::PictureHeight);
    bitmap->Pixels() = bench::Picture();
    Image.Picture()->SetGraphic(std::move(bitmap));
    Component.SetShapeTool(SpSelecting);
    Component.SetAComponent(&Image);
    for (const bench::Caption& c : bench::Captions(n)) {
      auto t = std::make_unique<TMyText>();
      t->Canvas = Image.Canvas();
      t->Caption = c.Text;
      t->AddPoint(Point(c.At.x(), c.At.y()));
      t->AddPoint(Point(c.At.x() + 100, c.At.y() + 30));
      Component.AppendShape(std::move(t));
    }
    // Pick the last caption and nudge it: the change that is undone and redone.
    const TPoint at = Component.GetShape(n - 1)->GetPoint(0);
    Component.ImageMouseDown(&Image, mbLeft, {}, at.X + 1, at.Y + 1);
    Component.ImageMouseUp(&Image, mbLeft, {}, at.X + 1, at.Y + 1);
    Component.MoveSelected(1, 0);
  }
  TImage Image;
  TMyScribolant Component;
};

void Undo_Public(benchmark::State& state) {
  TUndoStage stage(int(state.range(0)));
  for (auto _ : state) {
    stage.Component.Undo();
    stage.Component.Redo();
  }
}
BENCHMARK(Undo_Public)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

void RedrawAll_Alone(benchmark::State& state) {
  TUndoStage stage(int(state.range(0)));
  for (auto _ : state) {
    stage.Component.RedrawAll();
    stage.Component.RedrawAll();
  }
}
BENCHMARK(RedrawAll_Alone)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
