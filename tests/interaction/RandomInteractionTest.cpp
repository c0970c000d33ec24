// Long seeded runs of random interaction: presses of every button, double clicks, drags inside and
// far outside the picture, tool switches, property changes and caption operations in the middle
// of drags. After every step the component must agree with the model, keep its invariants, and
// show exactly the pixels the reference painter gives. A failure names the seed and the shortest
// list of steps found that still shows it.
#include "ErrorLog.h"
#include "ImageCompare.h"
#include "InteractionModel.h"
#include "Stage.h"
#include "Steps.h"
#include <Scribolant/DrawSettings.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for AddressSanitizer; Clang answers through __has_feature, which needs its
// own nested #if because a compiler without it could not read the call in the same condition.
#define SCRIBOLANT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCRIBOLANT_ASAN 1
#endif
#endif
#ifdef SCRIBOLANT_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// AddressSanitizer is known at compile time; any other build can say so with the variable set to
// exactly 1. The answer lowers the number of steps and seeds and lengthens the time for shrinking.
bool Sanitized() {
#ifdef SCRIBOLANT_ASAN
  return true;
#endif
  const char* env = std::getenv("SCRIBOLANT_SANITIZED");
  return env && std::string(env) == "1";
}

// Compares raw memory, so both images must share format and row length. The checks before memcmp
// also keep it from reading past the smaller image.
bool SamePixels(const QImage& a, const QImage& b) {
  return a.size() == b.size() && a.format() == b.format() && a.bytesPerLine() == b.bytesPerLine() &&
         std::memcmp(a.constBits(), b.constBits(), std::size_t(a.sizeInBytes())) == 0;
}

std::string Str(TPoint p) {
  return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
}

// One stage and its model, driven step by step.
class TRun {
public:
  // The model starts from the stage's own picture. The handler holds this, so a TRun has to stay
  // where it was built while the component can still call it.
  TRun() : model(stage.Picture) {
    stage.Component->SetOnChange(TNotifyEvent([this](TObject*) { ++notices; }));
  }

  const TInteractionModel& Model() const { return model; }
  Qt::MouseButtons Held() const { return held; }

  // Applies the step to the component and the model; "" when they still agree.
  std::string Apply(const TStep& step) {
    TTestScribolant& c = *stage.Component;
    std::string answer;
    // A changes meaning with the kind: a button, an on/off choice, a font number, a width, a
    // colour, an index or a count of repeats.
    switch (step.Kind) {
    case TStepKind::Press:
    case TStepKind::DoubleClick:
    case TStepKind::Move:
    case TStepKind::Release:
      return Mouse(step);
    case TStepKind::Tool:
      c.SetShapeTool(step.A ? SpText : SpSelecting);
      model.SetShapeTool(step.A ? SpText : SpSelecting);
      break;
    case TStepKind::Text:
      c.SetText(step.S);
      model.SetText(step.S);
      break;
    case TStepKind::Font: {
      const TFont font = TestFont(step.A);
      c.SetFont(&font);
      model.SetFont(font);
      break;
    }
    case TStepKind::PenWidth: {
      TPen pen;
      pen.SetWidth(step.A);
      c.SetPen(&pen);
      model.SetPenWidth(step.A);
      break;
    }
    case TStepKind::Shadow:
      c.SetShadow(step.A != 0);
      model.SetShadow(step.A != 0);
      break;
    case TStepKind::HotColor:
      // Setting a colour does not repaint the model's canvas, so Check holds the component to an
      // unchanged picture as well.
      c.SetColorOfHot(step.A);
      model.SetColorOfHot(step.A);
      break;
    case TStepKind::ShadowColor:
      c.SetColorOfShadow(step.A);
      model.SetColorOfShadow(step.A);
      break;
    case TStepKind::DeleteShape:
      // Both calls run whatever the first one answers, so the two sides advance together. The
      // operations below use the same form.
      if (c.DeleteShape(step.A) != model.DeleteShape(step.A))
        answer = "DeleteShape answered wrongly";
      break;
    case TStepKind::DeleteSelected:
      if (c.DeleteSelected() != model.DeleteSelected()) answer = "DeleteSelected answered wrongly";
      break;
    case TStepKind::SetSelectedText:
      if (c.SetSelectedText(step.S) != model.SetSelectedText(step.S))
        answer = "SetSelectedText answered wrongly";
      break;
    case TStepKind::SetShapeText:
      if (c.SetShapeText(step.A, step.S) != model.SetShapeText(step.A, step.S))
        answer = "SetShapeText answered wrongly";
      break;
    case TStepKind::ReadTexts:
      if (c.GetSelectedText() != model.GetSelectedText())
        answer = "GetSelectedText answered wrongly";
      // Asks one index below and one above the valid range: with two captions, -1, 0, 1 and 2. The
      // model answers the outer ones with an empty text.
      for (int i = -1; i <= c.ShapeCount() && answer.empty(); ++i)
        if (c.GetShapeText(i) != model.GetShapeText(i))
          answer = "GetShapeText(" + std::to_string(i) + ") answered wrongly";
      break;
    case TStepKind::Reattach:
      c.SetAComponent(stage.Image.get());
      model.Reattach();
      break;
    case TStepKind::Undo:
    case TStepKind::Redo:
      // Checks after each repeat except the last, which the check at the end of Apply covers: with
      // A = 3 it runs here twice.
      for (int i = 0; i < step.A && answer.empty(); ++i) {
        const bool undo = step.Kind == TStepKind::Undo;
        if ((undo ? c.Undo() : c.Redo()) != (undo ? model.Undo() : model.Redo()))
          answer = undo ? "Undo answered wrongly" : "Redo answered wrongly";
        else if (i + 1 < step.A)
          answer = Check();
      }
      break;
    case TStepKind::Nudge:
      if (c.MoveSelected(step.X, step.Y) != model.MoveSelected(step.X, step.Y))
        answer = "MoveSelected answered wrongly";
      break;
    case TStepKind::Cancel:
      if (c.CancelPress() != model.CancelPress()) answer = "CancelPress answered wrongly";
      break;
    case TStepKind::Restyle: {
      const TFont font = TestFont(step.X);
      // -2 stands for the selected caption, reached through its own call. The model looks the
      // index up; with none selected it gets -1 and answers false.
      const bool done = step.A == -2 ? c.SetSelectedFont(&font) : c.SetShapeFont(step.A, &font);
      if (done != model.SetShapeFont(step.A == -2 ? model.SelectedIndex() : step.A, font))
        answer = "SetShapeFont answered wrongly";
      break;
    }
    case TStepKind::SelectStep:
      if ((step.A ? c.SelectNext() : c.SelectPrevious()) != model.SelectStep(step.A ? 1 : -1))
        answer = "SelectNext/SelectPrevious answered wrongly";
      break;
    case TStepKind::PlaceAt:
      if (c.PlaceAt(step.X, step.Y) != model.PlaceAt(step.X, step.Y))
        answer = "PlaceAt answered wrongly";
      break;
    case TStepKind::Edit: {
      // The component opens, fills and closes a real editor, while the model does it all in one
      // Edit. With nothing selected Edit returns false and changes nothing, so the two answers can
      // be compared even when no editor opened.
      const bool opened = c.EditSelected();
      if (opened) {
        if (!c.IsEditing() || !c.Editor()) return "the editor did not open";
        c.Editor()->SetText(step.S);
        c.EndEdit(step.A == 0);
        if (c.IsEditing()) return "the editor did not close";
      }
      if (opened != model.Edit(step.S, step.A == 0)) answer = "EditSelected answered wrongly";
      break;
    }
    }
    if (!answer.empty()) return answer;
    return Check();
  }

private:
  std::string Mouse(const TStep& step) {
    static const Qt::MouseButton buttons[3] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    static const TMouseButton ours[3] = {mbLeft, mbRight, mbMiddle};
    // Read for moves too, so A must be 0, 1 or 2 in every mouse step.
    const Qt::MouseButton button = buttons[step.A];
    QEvent::Type type = QEvent::MouseMove;
    TMouseCall want{"move", stage.Image.get(), std::nullopt, {}, step.X, step.Y};
    switch (step.Kind) {
    case TStepKind::Press:
    case TStepKind::DoubleClick:
      type = step.Kind == TStepKind::Press ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick;
      // Updated before the event is built, because Qt reports the buttons as they are after the
      // change: a press includes its own button, a release no longer does.
      held |= button;
      want.kind = "down";
      want.button = ours[step.A];
      if (step.Kind == TStepKind::DoubleClick) want.shift.Include(ssDouble);
      break;
    case TStepKind::Release:
      type = QEvent::MouseButtonRelease;
      held &= ~button;
      want.kind = "up";
      want.button = ours[step.A];
      break;
    default:
      break;
    }
    if (held & Qt::LeftButton) want.shift.Include(ssLeft);
    if (held & Qt::RightButton) want.shift.Include(ssRight);
    if (held & Qt::MiddleButton) want.shift.Include(ssMiddle);
    const QPointF at(step.X, step.Y);
    QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    // sendEvent delivers at once and returns when the handlers are done, so the host's calls are
    // complete when they are counted below.
    QCoreApplication::sendEvent(stage.Widget(), &event);

    switch (step.Kind) {
    case TStepKind::Press:
    case TStepKind::DoubleClick:
      model.MouseDown(ours[step.A], step.X, step.Y);
      break;
    case TStepKind::Move:
      model.MouseMove(step.X, step.Y);
      break;
    default:
      model.MouseUp(step.X, step.Y);
      break;
    }
    const auto& calls = stage.Host.calls;
    std::string answer;
    // One event must reach the handler exactly once; only then is there a single calls[0] to
    // compare.
    if (calls.size() != 1)
      answer = "the host's handler ran " + std::to_string(calls.size()) + " times";
    else if (!(calls[0] == want))
      answer = "the host's handler got other arguments";
    stage.Host.calls.clear();
    if (!answer.empty()) return answer;
    return Check();
  }

  // The invariants, then agreement with the model, then the pixels.
  std::string Check() {
    TTestScribolant& c = *stage.Component;
    // The error list is shared by all runs, which is why Replay and RunSeed clear it before they
    // start.
    if (!ReportedErrors().empty())
      return "an error reached the error report: " + ReportedErrors().front();
    int selected = 0;
    std::set<const TMyShape*> seen;
    // These rules hold for the component on its own, whatever the model says: no empty or repeated
    // entry, two points to each caption, and a selected caption only if it is CurrentShape.
    for (const auto& s : c.Shapes) {
      if (!s) return "an empty entry in Shapes";
      if (!seen.insert(s.get()).second) return "a caption appears twice in Shapes";
      if (s->PointCount() != 2)
        return "a caption in Shapes has " + std::to_string(s->PointCount()) + " points";
      if (s->Selected) {
        ++selected;
        if (s.get() != c.CurrentShape) return "a selected caption is not CurrentShape";
      }
    }
    if (selected > 1) return std::to_string(selected) + " captions are selected";

    // Compared before the loop, which uses one index for both lists.
    if (c.ShapeCount() != int(model.Shapes.size()))
      return "ShapeCount is " + std::to_string(c.ShapeCount()) + " instead of " +
             std::to_string(model.Shapes.size());
    for (int i = 0; i < c.ShapeCount(); ++i) {
      const TMyShape& s = *c.Shapes[std::size_t(i)];
      const TModelShape& m = *model.Shapes[std::size_t(i)];
      const std::string at = "caption " + std::to_string(i) + ": ";
      if (s.Points != m.Points)
        return at + "points " + Str(s.GetPoint(0)) + Str(s.GetPoint(1)) + " instead of " +
               Str(m.Points[0]) + Str(m.Points[1]);
      if (s.Caption.str() != m.Caption)
        return at + "text \"" + s.Caption.str() + "\" instead of \"" + m.Caption + "\"";
      if (s.Selected != m.Selected) return at + (m.Selected ? "not selected" : "selected");
    }
    // The two sides hold different objects, so the current captions are compared by their place in
    // the list. When neither is listed, both must be null or both non-null: during a placing press
    // each side points to its unfinished caption and both places are -1.
    const int modelCurrent = model.IndexOf(model.Current);
    int current = -1;
    for (int i = 0; i < c.ShapeCount(); ++i)
      if (c.Shapes[std::size_t(i)].get() == c.CurrentShape) current = i;
    if (current != modelCurrent ||
        (current < 0 && (c.CurrentShape == nullptr) != (model.Current == nullptr)))
      return "CurrentShape is not the expected caption";
    if (c.ActionMode != model.Mode)
      return "ActionMode is " + std::to_string(int(c.ActionMode)) + " instead of " +
             std::to_string(int(model.Mode));
    if (c.PressState != model.PressState)
      return "PressState is " + std::to_string(int(c.PressState)) + " instead of " +
             std::to_string(model.PressState);
    if (c.StartPoint != model.Start)
      return "StartPoint is " + Str(c.StartPoint) + " instead of " + Str(model.Start);
    if (c.CurrentPoint != model.CurrentPoint)
      return "CurrentPoint is " + Str(c.CurrentPoint) + " instead of " + Str(model.CurrentPoint);
    if (c.CanUndo() != model.CanUndo() || c.CanRedo() != model.CanRedo())
      return std::string("CanUndo/CanRedo answer ") + (c.CanUndo() ? "yes" : "no") + "/" +
             (c.CanRedo() ? "yes" : "no") + " instead of " + (model.CanUndo() ? "yes" : "no") +
             "/" + (model.CanRedo() ? "yes" : "no");
    // Both totals run from the start of the run, so a missing or extra call shows at the step that
    // caused it.
    if (notices != model.Notices)
      return "OnChange was called " + std::to_string(notices) + " times instead of " +
             std::to_string(model.Notices);
    if (stage.Label->Caption() != model.Label)
      return "the label shows \"" + stage.Label->Caption() + "\" instead of \"" + model.Label +
             "\"";

    // Repaints start from the snapshot, so a change there is told apart from a picture that was
    // merely drawn wrongly.
    if (!SamePixels(c.GetTImage()->Pixels(), model.Snapshot)) return "the snapshot changed";
    const QImage& canvas = stage.Canvas();
    if (!SamePixels(canvas, model.Canvas))
      return "the picture is wrong: " + DescribeDifference(canvas, model.Canvas);
    return "";
  }

public:
  // Every caption's text, font, pen and points, in order.
  std::vector<TModelShape> Captions() const {
    // Read from the component, not the model, and copied, so the list stays as it was while later
    // steps change the shapes. Selected is left false because SameCaptions does not look at it.
    std::vector<TModelShape> out;
    for (const auto& s : stage.Component->Shapes)
      out.push_back({s->Points, s->Caption.str(), *s->Font, s->Pen->Width(), false});
    return out;
  }

  // Redoes what is left to redo, undoes every step still in the history, then redoes them all,
  // checking the component against the model after each; "" when it held. When nothing was dropped
  // from the history, undoing everything must give back the captions of the start; redoing
  // everything, those of the end.
  std::string UndoAllAndRedoAll(const std::vector<TModelShape>& start) {
    // A run that ended with undone steps ends where they are all redone.
    while (model.CanRedo()) {
      if (!stage.Component->Redo() || !model.Redo()) return "Redo answered wrongly";
      if (std::string answer = Check(); !answer.empty()) return "while redoing: " + answer;
    }
    // Taken only after the redo loop; otherwise the end would lack the steps that were undone when
    // the run stopped, and the last comparison could fail.
    const std::vector<TModelShape> end = Captions();
    while (model.CanUndo()) {
      if (!stage.Component->Undo() || !model.Undo()) return "Undo answered wrongly";
      if (std::string answer = Check(); !answer.empty()) return "while undoing all: " + answer;
    }
    if (stage.Component->Undo()) return "Undo answered true with nothing to undo";
    // Past 1,000 changes the oldest entries are gone, and undoing stops at a later state than the
    // start.
    if (!model.Dropped && !SameCaptions(Captions(), start))
      return "undoing every step did not give back the captions of the start";
    while (model.CanRedo()) {
      if (!stage.Component->Redo() || !model.Redo()) return "Redo answered wrongly";
      if (std::string answer = Check(); !answer.empty()) return "while redoing all: " + answer;
    }
    // Asked even when entries were dropped, since the ones that are left still lead to the end.
    if (!SameCaptions(Captions(), end))
      return "redoing every step did not give back the captions of the end";
    return "";
  }

private:
  static bool SameCaptions(const std::vector<TModelShape>& a, const std::vector<TModelShape>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const TFont &f = a[i].Font, &g = b[i].Font;
      if (a[i].Points != b[i].Points || a[i].Caption != b[i].Caption ||
          a[i].PenWidth != b[i].PenWidth || f.Name() != g.Name() || f.Height() != g.Height() ||
          f.Color() != g.Color() || !(f.Style() == g.Style()))
        return false;
    }
    return true;
  }

  // Must be declared before model, whose constructor reads stage.Picture; members are built in
  // this order.
  TStage stage;
  TInteractionModel model;
  Qt::MouseButtons held;
  int notices = 0;
};

// Replays steps on a fresh stage: the index of the first step after which something is wrong
// (and what), or -1.
int Replay(const std::vector<TStep>& steps, std::string* what) {
  // An error left from an earlier failing run would fail the first check of this one.
  ReportedErrors().clear();
  TRun run;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::string answer = run.Apply(steps[i]);
    if (!answer.empty()) {
      if (what) *what = answer;
      return int(i);
    }
  }
  return -1;
}

// The shortest list found that still fails: the failing prefix, then chunks taken out as long as
// the rest still fails, halving the chunks down to single steps, within a time budget.
std::vector<TStep> Shrink(std::vector<TStep> steps, std::chrono::seconds budget) {
  const auto until = std::chrono::steady_clock::now() + budget;
  // Sizes go down by halves: 8 steps are tried with chunks of 4, 2 and 1. A single step gives
  // chunk 0 and comes back as it is.
  std::size_t chunk = steps.size() / 2;
  while (chunk >= 1 && std::chrono::steady_clock::now() < until) {
    // A pass that removed something is repeated with the same size, capped at half the shorter
    // list, because one removal can make another possible.
    bool removed = false;
    for (std::size_t at = 0; at < steps.size() && std::chrono::steady_clock::now() < until;) {
      std::vector<TStep> fewer(steps.begin(), steps.begin() + std::ptrdiff_t(at));
      // min keeps the last chunk inside the list: with 10 steps, at 8 and a chunk of 4, only steps
      // 8 and 9 go.
      fewer.insert(fewer.end(), steps.begin() + std::ptrdiff_t(std::min(steps.size(), at + chunk)),
                   steps.end());
      // Any failure counts, even another than the first one. An empty list is taken to pass
      // without a replay.
      const int failed = fewer.empty() ? -1 : Replay(fewer, nullptr);
      if (failed >= 0) {
        // Steps after the failing one play no part, so they are cut off too. The position stays
        // put, since the following steps have moved down to it.
        fewer.resize(std::size_t(failed) + 1);
        steps = std::move(fewer);
        removed = true;
      } else {
        at += chunk;
      }
    }
    if (!removed)
      chunk /= 2;
    else
      chunk = std::min(chunk, steps.size() / 2 > 0 ? steps.size() / 2 : 1);
  }
  return steps;
}

// The run in progress, for the sanitizer's report when it stops the process: no list can be
// shrunk then, so the seed and the last steps are told.
struct TRunInProgress {
  std::uint64_t Seed = 0;
  const std::vector<TStep>* Steps = nullptr;
};
// Global because the sanitizer's callback takes no arguments. Steps points to a local of RunSeed
// and is valid only until RunSeed resets it.
TRunInProgress InProgress;

[[maybe_unused]] void TellRunInProgress() {
  if (!InProgress.Steps) return;
  const auto& steps = *InProgress.Steps;
  std::fprintf(stderr, "random interaction stopped at seed %llu, step %zu; the last steps:\n",
               static_cast<unsigned long long>(InProgress.Seed), steps.size());
  // Shows at most 40 steps, numbered from 1: of 100 it prints 61 to 100. The comparison keeps the
  // unsigned subtraction from wrapping below zero.
  for (std::size_t i = steps.size() > 40 ? steps.size() - 40 : 0; i < steps.size(); ++i)
    std::fprintf(stderr, "  %zu: %s\n", i + 1, Describe(steps[i]).c_str());
}

// Runs `count` generated steps from the seed; on a failure reports the seed and a short list.
void RunSeed(std::uint64_t seed, int count, bool* whole = nullptr) {
  ReportedErrors().clear();
  std::vector<TStep> steps;
  // Room for a few extra: the count is tested only between batches, so the last batch may run over
  // it.
  steps.reserve(std::size_t(count) + 4);
  InProgress = {seed, &steps};
#ifdef SCRIBOLANT_ASAN
  __sanitizer_set_death_callback(TellRunInProgress);
#endif
  TStepGenerator generator(seed);
  TRun run;
  const std::vector<TModelShape> start = run.Captions();
  std::string answer;
  while (int(steps.size()) < count && answer.empty())
    for (const TStep& step : generator.Next(run.Model(), run.Held())) {
      // Recorded before it is applied, so that a process stopped inside Apply still lists the step
      // that did it.
      steps.push_back(step);
      answer = run.Apply(step);
      if (!answer.empty()) break;
    }
  // From here on the callback prints nothing; the pointer must not outlive steps.
  InProgress = {};
  if (answer.empty()) {
    if (std::string end = run.UndoAllAndRedoAll(start); !end.empty())
      ADD_FAILURE() << "seed " << seed << ", after all " << steps.size() << " steps: " << end;
    // Set only when every step held; after a failing step it keeps the caller's value.
    if (whole) *whole = !run.Model().Dropped;
    return;
  }
  // Works on a copy, so steps still has its full length for the report. Sanitized replays get
  // twice the time.
  const std::vector<TStep> shortest = Shrink(steps, std::chrono::seconds(Sanitized() ? 60 : 30));
  std::string what;
  // Replayed once more for its message, which may differ from the one that began the search.
  Replay(shortest, &what);
  std::ostringstream out;
  out << "seed " << seed << ", after step " << steps.size() << ": " << answer << "\n"
      << "the shortest list found (" << shortest.size() << " steps), which ends with: " << what
      << "\n";
  for (const TStep& s : shortest)
    out << "  " << Describe(s) << "\n";
  out << "(SCRIBOLANT_RANDOM_SEED=" << seed << " SCRIBOLANT_RANDOM_STEPS=" << steps.size()
      << " runs it again)\n";
  ADD_FAILURE() << out.str();
}

// Unset and empty both give the default; text that does not begin with a number gives 0.
int EnvNumber(const char* name, int otherwise) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : otherwise;
}

// 100,000 steps over four seeds; 20,000 under the sanitizers. SCRIBOLANT_RANDOM_SEED and
// SCRIBOLANT_RANDOM_STEPS run one seed of one's own choosing instead.
TEST(RandomInteraction, EveryStepKeepsTheComponentTheModelAndThePictureInAgreement) {
  const int steps = EnvNumber("SCRIBOLANT_RANDOM_STEPS", Sanitized() ? 5000 : 25000);
  // 0 means that no seed was asked for, so seed 0 cannot be run this way.
  if (const int seed = EnvNumber("SCRIBOLANT_RANDOM_SEED", 0)) {
    RunSeed(std::uint64_t(seed), steps);
    return;
  }
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunSeed(seed, steps);
  }
}

// Runs short enough that the history keeps every change: at their end, undoing every step gives
// back the captions of the start exactly (none), and redoing every step those of the end.
TEST(RandomInteraction, UndoingEveryStepGivesBackTheStartAndRedoingItTheEnd) {
  for (std::uint64_t seed = 11; seed <= (Sanitized() ? 12u : 18u); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    bool whole = false;
    // 1500 steps exceed the 1,000 changes kept, but not every step makes one; whole tells whether
    // they were few enough.
    RunSeed(seed, 1500, &whole);
    EXPECT_TRUE(whole) << "the run was too long for the history to keep every change";
  }
}

} // namespace
