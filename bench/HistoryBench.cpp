// The cost of one undo step against the number of captions. The history keeps per change only
// the caption it touched and that caption's state on either side, so a step (a nudge undone and
// redone) costs the same with 10 captions as with 100,000; putting a deleted caption back into the
// middle of the list moves the entries after it, as the deletion itself did. The host's Undo()
// ends with the component's usual repaint of every caption, shown beside RedrawAll alone.
#include "Cases.h"
#include "History.h"

#include <Scribolant/Scribolant.h>

#include <memory>
#include <vector>

using namespace Scribolant::Internal;

namespace bench {

namespace {
std::vector<std::unique_ptr<TMyShape>> CaptionList(int n) {
  std::vector<std::unique_ptr<TMyShape>> shapes;
  shapes.reserve(std::size_t(n));
  for (const Caption& c : Captions(n, Small, TTexts::Distinct)) {
    auto t = std::make_unique<TMyText>();
    t->Caption = c.Text;
    t->AddPoint(Point(c.At.x(), c.At.y()));
    t->AddPoint(Point(c.At.x() + 40, c.At.y() + 30));
    shapes.push_back(std::move(t));
  }
  return shapes;
}

// A list of captions with a history that holds one change to undo and redo.
struct THistoryStage {
  std::vector<std::unique_ptr<TMyShape>> Shapes;
  TMyShape* Current = nullptr;
  TCaptions Captions{Shapes, Current};
  THistory History;
  explicit THistoryStage(int n) : Shapes(CaptionList(n)) {}
  void Step() {
    History.Undo(Captions);
    History.Redo(Captions);
  }
};

// The component with its forgetting of what was drawn reachable.
class TUndoScribolant : public TMyScribolant {
public:
  using TMyScribolant::ForgetDrawn;
  using TMyScribolant::TMyScribolant;
};

// The component attached to the demo's picture with N captions, the last one nudged: the change
// that is undone and redone.

struct TUndoStage {
  TImage Image{nullptr};
  TUndoScribolant Component{nullptr};
  explicit TUndoStage(int n) {
    Image.SetBounds(0, 0, Small.width(), Small.height());
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(Small.width(), Small.height());
    bitmap->Pixels() = Picture(Small);
    Image.Picture()->SetGraphic(std::move(bitmap));
    Component.SetShapeTool(SpSelecting);
    Component.SetAComponent(&Image);
    for (const Caption& c : Captions(n, Small, TTexts::Distinct))
      Component.AppendShape(PlacedText(Image.Canvas(), c));
    const TPoint at = Component.GetShape(n - 1)->GetPoint(0);
    Component.ImageMouseDown(&Image, mbLeft, {}, at.X + 1, at.Y + 1);
    Component.ImageMouseUp(&Image, mbLeft, {}, at.X + 1, at.Y + 1);
    Component.MoveSelected(1, 0);
  }
  static std::unique_ptr<TMyText> PlacedText(TCanvas* canvas, const Caption& c) {
    auto t = std::make_unique<TMyText>();
    t->Canvas = canvas;
    t->Caption = c.Text;
    t->AddPoint(Point(c.At.x(), c.At.y()));
    t->AddPoint(Point(c.At.x() + 100, c.At.y() + 30));
    return t;
  }
};
} // namespace

TCase UndoNudgeStep(int captions) {
  auto s = std::make_shared<THistoryStage>(captions);
  TMyShape* current = s->Shapes[s->Shapes.size() / 2].get();
  current->Selected = true;
  s->Current = current;
  std::vector<TPoint> before = current->Points;
  for (TPoint& p : current->Points)
    p = Point(p.X + 1, p.Y);
  auto change = MoveChangeOf(current, std::move(before));
  change->Before = change->After = {current, true};
  s->History.Record(std::move(change));
  return {"UndoStep_Nudge/" + std::to_string(captions), [s] { s->Step(); }};
}

TCase UndoDeleteStep(int captions) {
  auto s = std::make_shared<THistoryStage>(captions);
  const std::size_t middle = s->Shapes.size() / 2;
  std::unique_ptr<TMyShape> removed = std::move(s->Shapes[middle]);
  s->Shapes.erase(s->Shapes.begin() + std::ptrdiff_t(middle));
  s->History.Record(std::make_unique<TDeleteChange>(std::move(removed), middle));
  return {"UndoStep_DeleteInTheMiddle/" + std::to_string(captions), [s] { s->Step(); }};
}

TCase UndoPublic(int captions) {
  auto s = std::make_shared<TUndoStage>(captions);
  return {"Undo_Public/" + std::to_string(captions), [s] {
            s->Component.Undo();
            s->Component.Redo();
          }};
}

TCase RedrawTwice(int captions) {
  auto s = std::make_shared<TUndoStage>(captions);
  return {"RedrawAll_Twice/" + std::to_string(captions), [s] {
            // Each a repaint of everything, not one that finds nothing changed.
            s->Component.ForgetDrawn();
            s->Component.RedrawAll();
            s->Component.ForgetDrawn();
            s->Component.RedrawAll();
          }};
}

} // namespace bench
