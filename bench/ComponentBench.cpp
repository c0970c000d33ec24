// The component's own figures, on the same scene as the floors and the peer.
#include "Scene.h"

#include "LaidOutText.h"
#include <Scribolant/Scribolant.h>

#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

using namespace Scribolant::Internal;

namespace {
using namespace bench;

// The component with its mouse logic and its state reachable, as the image's hooks call it.
class TBenchScribolant : public TMyScribolant {
public:
  using TMyScribolant::HandleMouseDown;
  using TMyScribolant::HandleMouseMove;
  using TMyScribolant::HandleMouseUp;
  using TMyScribolant::TMyScribolant;

  using TMyScribolant::CurrentShape;
  using TMyScribolant::ImageCanvas;
  using TMyScribolant::Shapes;
};

// The demo's set-up: a 300 x 225 picture, the caption font "Arial" -27 in yellow, shadows on,
// the select tool; N captions placed, the first one selected and the picture repainted.
class TStage {
public:
  explicit TStage(int n, TDrawTool tool = SpSelecting) : Image(nullptr), Component(nullptr) {
    Image.SetBounds(0, 0, PictureWidth, PictureHeight);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(PictureWidth, PictureHeight);
    bitmap->Pixels() = Picture();
    Image.Picture()->SetGraphic(std::move(bitmap));
    TFont font;
    font.SetName("Arial");
    font.SetHeight(FontHeight);
    font.SetColor(clYellow);
    Component.SetFont(&font);
    Component.SetColorOfShadow(clBlack);
    Component.SetShapeTool(tool);
    Component.SetAComponent(&Image);
    Component.SetShadow(true);
    for (const Caption& c : Captions(n))
      Add(c);
    if (n > 0) {
      Component.CurrentShape = Component.Shapes[0].get();
      Component.CurrentShape->Select();
    }
    Component.RedrawAll();
  }

  // A caption made as a placing release makes it, without the repaint that each release does.
  void Add(const Caption& c) {
    auto text = std::make_unique<TMyText>();
    text->AddPoint(Point(c.At.x(), c.At.y()));
    text->Canvas = Component.ImageCanvas;
    text->Pen->Assign(*Component.Pen());
    text->Font->Assign(*Component.Font());
    text->Caption = c.Text;
    text->Canvas->SetFont(Component.Font());
    text->AddPoint(Point(c.At.x() + text->Canvas->TextWidth(c.Text),
                         c.At.y() + text->Canvas->TextHeight(c.Text)));
    Component.AppendShape(std::move(text));
  }

  // The middle of caption 0's box.
  TPoint Inside() const {
    const TMyShape& s = *Component.Shapes[0];
    return Point((s.GetPoint(0).X + s.GetPoint(1).X) / 2, (s.GetPoint(0).Y + s.GetPoint(1).Y) / 2);
  }

  TImage Image;
  TBenchScribolant Component;
};

// Switches the kept text layouts off for one benchmark.
struct TUncached {
  TUncached() { SetTextLayoutCache(false); }
  ~TUncached() { SetTextLayoutCache(true); }
};

void RedrawAll(benchmark::State& state) {
  TStage stage(int(state.range(0)));
  TextOutCounts() = {};
  for (auto _ : state) {
    stage.Component.RedrawAll();
    benchmark::ClobberMemory();
  }
  // How many of the texts drawn went to QPainter::drawText rather than being blended.
  const TTextOutCounts counts = TextOutCounts();
  state.counters["drawtext_share"] =
      double(counts.Toolkit) / std::max(1.0, double(counts.Blended + counts.Toolkit));
}
BENCHMARK(RedrawAll)->Apply(CaptionCounts);

// The same repaint with every line shaped afresh, as QPainter::drawText does.
void RedrawAll_Uncached(benchmark::State& state) {
  TUncached uncached;
  TStage stage(int(state.range(0)));
  for (auto _ : state) {
    stage.Component.RedrawAll();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(RedrawAll_Uncached)->Apply(CaptionCounts);

// One mouse move of a drag: the outline at the previous point erased, the next one drawn. The
// mouse goes to and fro between two points near the press point.
void Drag(benchmark::State& state, TStage& stage, TPoint press, TPoint a, TPoint b) {
  TBenchScribolant& c = stage.Component;
  c.HandleMouseDown(mbLeft, TShiftState{ssLeft}, press.X, press.Y);
  c.HandleMouseMove(TShiftState{ssLeft}, a.X, a.Y); // the first move leaves one outline behind
  bool there = false;
  for (auto _ : state) {
    const TPoint p = there ? a : b;
    c.HandleMouseMove(TShiftState{ssLeft}, p.X, p.Y);
    there = !there;
    benchmark::ClobberMemory();
  }
  c.HandleMouseUp(mbLeft, TShiftState{}, b.X, b.Y);
}

void DragStep_Move(benchmark::State& state) {
  TStage stage(int(state.range(0)));
  const TPoint in = stage.Inside();
  Drag(state, stage, in, Point(in.X + 3, in.Y + 2), Point(in.X + 4, in.Y + 4));
}
BENCHMARK(DragStep_Move)->Arg(1)->Arg(1000);

// Placing: the rubber band from the press point has the size of a caption's box.
void DragStep_Create(benchmark::State& state) {
  TStage stage(int(state.range(0)), SpText);
  const TMyShape& s = *stage.Component.Shapes[0];
  const int w = s.GetPoint(1).X - s.GetPoint(0).X, h = s.GetPoint(1).Y - s.GetPoint(0).Y;
  const TPoint press = Point(40, 60);
  Drag(state, stage, press, Point(press.X + w, press.Y + h),
       Point(press.X + w + 1, press.Y + h + 2));
}
BENCHMARK(DragStep_Create)->Arg(1)->Arg(1000);

// As DragStep_Move, with the position label attached as in the demo.
void DragStep_MoveWithLabel(benchmark::State& state) {
  TStage stage(int(state.range(0)));
  TLabel label(nullptr);
  stage.Component.SetLabelXY(&label);
  const TPoint in = stage.Inside();
  Drag(state, stage, in, Point(in.X + 3, in.Y + 2), Point(in.X + 4, in.Y + 4));
  stage.Component.SetLabelXY(nullptr);
}
BENCHMARK(DragStep_MoveWithLabel)->Arg(1);

// The release that places a caption on a picture holding N: text, measuring, handles, repaint.
// The press before it and the removal after it are not timed.
void PlacingRelease(benchmark::State& state) {
  TStage stage(int(state.range(0)), SpText);
  TBenchScribolant& c = stage.Component;
  for (auto _ : state) {
    state.PauseTiming();
    c.HandleMouseDown(mbLeft, TShiftState{ssLeft}, 60, 80);
    state.ResumeTiming();
    c.HandleMouseUp(mbLeft, TShiftState{}, 61, 81);
    state.PauseTiming();
    c.DeleteShape(c.ShapeCount() - 1);
    state.ResumeTiming();
  }
}
BENCHMARK(PlacingRelease)->Arg(10);

// A new text for the selected caption each time: measured, shaped once, repainted.
void SetSelectedText(benchmark::State& state) {
  TStage stage(int(state.range(0)));
  int serial = 0;
  for (auto _ : state)
    stage.Component.SetSelectedText("Edited " + std::to_string(++serial));
}
BENCHMARK(SetSelectedText)->Arg(10);

// Deleting the first caption of N (then the repaint of the others); a caption is added back,
// untimed, to keep N.
void DeleteShape0(benchmark::State& state) {
  const int n = int(state.range(0));
  TStage stage(n);
  const auto pool = Captions(2 * n);
  std::size_t next = std::size_t(n);
  for (auto _ : state) {
    stage.Component.DeleteShape(0);
    state.PauseTiming();
    stage.Add(pool[next]);
    next = next + 1 < pool.size() ? next + 1 : 0;
    state.ResumeTiming();
  }
}
BENCHMARK(DeleteShape0)->Arg(10);

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

// What 10,000 captions cost in memory over the empty component, once drawn (so that their laid-
// out texts are kept too): resident memory and live heap.
void Memory(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    TStage stage(0);
    malloc_trim(0);
    const std::size_t rss = ResidentBytes(), heap = mallinfo2().uordblks;
    for (const Caption& c : Captions(n))
      stage.Add(c);
    stage.Component.RedrawAll();
    state.counters["rss_bytes"] = double(ResidentBytes()) - double(rss);
    state.counters["heap_bytes"] = double(mallinfo2().uordblks) - double(heap);
  }
}
BENCHMARK(Memory)->Arg(10000)->Iterations(1)->Repetitions(1);

} // namespace
