// Undo and redo, MoveSelected and CancelPress: every kind of change undone, redone and undone
// again, checked on the captions and on the whole picture; the bounds of the history; what
// records nothing; cancelling each kind of press and the release after it.
#include "History.h"
#include "TestKit.h"

#include <climits>
#include <functional>
#include <vector>

namespace {

// Everything an undo must put back: the captions themselves (the same objects), their order,
// text, font, pen, points and selection, and the current caption.
struct TCaptionView {
  // Compared by address and not dereferenced, so an undo that put back an equal copy instead of
  // the caption itself would fail the test.
  const TMyShape* Object;
  std::string Caption;
  std::vector<TPoint> Points;
  std::string FontName;
  int FontHeight;
  TColor FontColor;
  int PenWidth;
  bool Selected;
  bool operator==(const TCaptionView&) const = default;
};
struct TStateView {
  std::vector<TCaptionView> Captions;
  const TMyShape* Current;
  bool operator==(const TStateView&) const = default;
};
// Found by GoogleTest when a comparison fails. It prints less than operator== compares: two states
// that differ just in font, pen or second point print alike. Reading Points[0] needs captions with
// at least one point.
void PrintTo(const TStateView& s, std::ostream* os) {
  for (const auto& c : s.Captions)
    *os << "[" << c.Caption << " (" << c.Points[0].X << "," << c.Points[0].Y << ")"
        << (c.Selected ? " selected" : "") << "] ";
  *os << (s.Current ? "with a current caption" : "with no current caption");
}

// Adds to the two-caption fixture a count of change notices and a snapshot of the state. The
// handler is set after the base SetUp, so the fixture's own appends stay out of the count, though
// they are in the history and can be undone.
class History : public TwoCaptions {
public:
  void SetUp() override {
    TwoCaptions::SetUp();
    c.SetOnChange(TNotifyEvent([this](TObject* sender) {
      EXPECT_EQ(sender, &c);
      ++changes;
    }));
  }
  TStateView State() {
    // An object that a placing press is making is no caption yet.
    TStateView s{{}, CurrentIndex() >= 0 ? c.CurrentShape : nullptr};
    for (int i = 0; i < c.ShapeCount(); ++i) {
      TMyShape* x = Shape(i);
      // Text, points, font and pen values are copied out, so a view taken earlier keeps its
      // contents when the caption changes later.
      s.Captions.push_back({x, x->Caption.str(), x->Points, x->Font->Name(), x->Font->Height(),
                            x->Font->Color(), x->Pen->Width(), x->Selected});
    }
    return s;
  }
  int changes = 0;
};

struct ChangeCase {
  const char* name;
  // Brings the component to the moment just before the change. A change that a press and its
  // release make begins at the press: undone, it gives back the selection from before the press.
  std::function<void(History&)> before;
  // Must make exactly one recorded change: the test expects one notice from it, and a single Undo
  // must lead back to the state that `before` left.
  std::function<void(History&)> change;
};
void PrintTo(const ChangeCase& k, std::ostream* os) {
  *os << k.name;
}
void Nothing(History&) {}

const std::vector<ChangeCase> Changes = {
    {"PlaceAtTheRelease", [](History& r) { r.c.SetShapeTool(SpText); },
     [](History& r) {
       r.Down(30, 90);
       r.Move(60, 100);
       r.Up(60, 100);
     }},
    {"PlaceWithTheCurrentCaptionDeselected",
     [](History& r) {
       r.Deselect();
       r.c.SetShapeTool(SpText);
     },
     [](History& r) {
       r.Down(30, 90);
       r.Up(30, 90);
     }},
    {"MoveByADrag", Nothing,
     [](History& r) {
       r.Down(20, 15);
       r.Move(30, 25);
       r.Move(35, 30);
       r.Up(35, 30);
     }},
    {"MoveTheSelectedByADrag", Nothing,
     [](History& r) {
       r.Down(120, 68);
       r.Move(130, 70);
       r.Up(130, 70);
     }},
    {"NudgeTheSelected", Nothing, [](History& r) { EXPECT_TRUE(r.c.MoveSelected(-3, 7)); }},
    {"DeleteTheCurrent", Nothing, [](History& r) { EXPECT_TRUE(r.c.DeleteShape(1)); }},
    {"DeleteAnEarlierOne", Nothing, [](History& r) { EXPECT_TRUE(r.c.DeleteShape(0)); }},
    {"DeleteSelected", Nothing, [](History& r) { EXPECT_TRUE(r.c.DeleteSelected()); }},
    {"SetSelectedText", Nothing,
     [](History& r) { EXPECT_TRUE(r.c.SetSelectedText("Beta, much longer now")); }},
    {"SetShapeTextOfAnotherCaption", Nothing,
     [](History& r) { EXPECT_TRUE(r.c.SetShapeText(0, "A")); }},
    {"AppendShapeByTheHost", Nothing,
     [](History& r) {
       AddCaption(r.c, "Gamma", Point(40, 80), Point(90, 96), MakeFont(-13, clWhite));
       r.c.RedrawAll();
     }},
    {"ChangeDuringAPress", [](History& r) { r.Down(20, 15); },
     [](History& r) { EXPECT_TRUE(r.c.SetShapeText(1, "Changed while held")); }},
};

class Changes_ : public History, public testing::WithParamInterface<ChangeCase> {};

// Takes state and picture on both sides of the change, then goes undo, redo, undo, comparing with
// the matching side each time. The second undo shows that a redo leaves an entry that can be
// undone again.
TEST_P(Changes_, UndoRedoAndUndoAgainGiveBackEachSideExactly) {
  const ChangeCase& k = GetParam();
  k.before(*this);
  const TStateView before = State();
  // The `before` steps press but do not move, so no drag outline is in this picture even when the
  // button is still held.
  const QImage beforePixels = Pixels();
  // The mode expected after an undo follows from the tool, not from the mode of the moment: a drag
  // undone must end in amSelect, while placing with the text tool returns to amCreate.
  const TActionMode tool = c.ShapeTool() == SpText ? amCreate : amSelect;
  changes = 0;

  k.change(*this);
  EXPECT_EQ(changes, 1) << "one change, one notice";
  const TStateView after = State();
  const QImage afterPixels = Pixels();
  ASSERT_NE(after, before) << "the change must change something";
  ASSERT_TRUE(SameImage(afterPixels, RefScene(Snapshot(), c)));
  EXPECT_TRUE(c.CanUndo());
  EXPECT_FALSE(c.CanRedo());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "undo" : "undo after redo");
    ASSERT_TRUE(c.Undo());
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(SameImage(Pixels(), beforePixels));
    EXPECT_TRUE(c.CanRedo());
    EXPECT_EQ(c.PressState, 0);
    EXPECT_EQ(c.ActionMode, tool) << "the mode is the tool's";
    if (round == 1) break;
    ASSERT_TRUE(c.Redo());
    EXPECT_EQ(State(), after);
    EXPECT_TRUE(SameImage(Pixels(), afterPixels));
    EXPECT_FALSE(c.CanRedo());
  }
  // One notice from the change itself and one each from undo, redo and undo.
  EXPECT_EQ(changes, 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Changes_, testing::ValuesIn(Changes),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                           return std::string(info.param.name);
                         });

// A chain of changes undone one by one gives back the state just before each change, the last
// first, and redone one by one the state just after each.
TEST_F(History, AChainUndoneAndRedoneStepByStep) {
  struct TSides {
    TStateView State[2];
    QImage Picture[2];
  };
  std::vector<TSides> steps;
  auto step = [&](const std::function<void()>& change) {
    TSides s;
    s.State[0] = State(), s.Picture[0] = Pixels();
    change();
    s.State[1] = State(), s.Picture[1] = Pixels();
    steps.push_back(s);
  };
  step([&] { c.MoveSelected(5, 5); });
  step([&] { c.SetSelectedText("B2"); });
  // A gesture's change begins at its press.
  step([&] { Down(20, 15), Move(40, 40), Up(40, 40); });
  step([&] { c.DeleteShape(1); });
  c.SetShapeTool(SpText);
  step([&] { Down(120, 20), Up(120, 20); });
  step([&] { c.DeleteSelected(); });
  for (std::size_t i = steps.size(); i-- > 0;) {
    ASSERT_TRUE(c.Undo());
    EXPECT_EQ(State(), steps[i].State[0]) << "after undoing step " << i;
    EXPECT_TRUE(SameImage(Pixels(), steps[i].Picture[0])) << "after undoing step " << i;
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_TRUE(c.Redo());
    EXPECT_EQ(State(), steps[i].State[1]) << "after redoing step " << i;
    EXPECT_TRUE(SameImage(Pixels(), steps[i].Picture[1])) << "after redoing step " << i;
  }
  EXPECT_FALSE(c.Redo());
}

// The history keeps exactly the last 1,000 changes, and the oldest goes first.
TEST_F(History, KeepsTheLastThousandChanges) {
  const TPoint start = B->GetPoint(0);
  // With the fixture's two appends this makes 1,007 changes, so the oldest seven drop out: both
  // appends and the first five moves. Undoing the other 1,000 leaves B five pixels to the right of
  // its start.
  for (int i = 0; i < 1005; ++i)
    c.MoveSelected(1, 0);
  int undone = 0;
  while (c.Undo())
    ++undone;
  EXPECT_EQ(undone, 1000);
  EXPECT_EQ(B->GetPoint(0), Point(start.X + 5, start.Y)) << "the five oldest steps are kept";
  EXPECT_EQ(c.ShapeCount(), 2) << "the appends before them are gone from the history";
  EXPECT_FALSE(c.CanUndo());
  EXPECT_TRUE(c.CanRedo());
}

// A caption that counts how many of its kind are alive.
class TCountedText : public TMyText {
public:
  // Copying a caption would skip this increment yet still run the decrement, so the count holds as
  // long as captions are handed over by pointer.
  TCountedText() { ++Alive; }
  ~TCountedText() override { --Alive; }
  static inline int Alive = 0;
};

std::unique_ptr<TMyShape> Counted(TMyScribolant& c, int x) {
  auto t = std::make_unique<TCountedText>();
  t->Canvas = c.GetImageCanvas();
  t->Caption = "x";
  t->AddPoint(Point(x, 50));
  t->AddPoint(Point(x + 8, 66));
  return t;
}

// The 1,200 deletions push every append out of the history and then the first 200 deletions, whose
// captions are destroyed. Index 2 is deleted each time, so captions go in the order they were
// added, and 200 to 1199 remain held. After all undos caption 200 is at index 2, with x = 200 %
// 150 = 50.
TEST_F(History, HoldsTheCaptionsOfTheLastThousandDeletionsOnly) {
  const int alive = TCountedText::Alive;
  for (int i = 0; i < 1200; ++i)
    c.AppendShape(Counted(c, i % 150));
  while (c.ShapeCount() > 2)
    c.DeleteShape(2);
  EXPECT_EQ(TCountedText::Alive - alive, 1000);
  for (int i = 0; i < 1000; ++i)
    ASSERT_TRUE(c.Undo());
  EXPECT_FALSE(c.CanUndo());
  EXPECT_EQ(c.ShapeCount(), 1002) << "the last 1,000 deleted are back, in their order";
  EXPECT_EQ(Shape(2)->GetPoint(0), Point(200 % 150, 50));
}

TEST_F(History, CaptionsWhosePlacingWasUndoneGoWithTheRedoPart) {
  const int alive = TCountedText::Alive;
  for (int i = 0; i < 5; ++i)
    c.AppendShape(Counted(c, 10 * i));
  for (int i = 0; i < 5; ++i)
    c.Undo();
  EXPECT_EQ(TCountedText::Alive - alive, 5) << "held for a redo";
  // A new change drops the redo part, which was the last owner of the five captions.
  c.SetShapeText(0, "Other");
  EXPECT_EQ(TCountedText::Alive - alive, 0);
}

TEST_F(History, TheCaptionsHeldGoWithTheComponent) {
  {
    TTestScribolant other(nullptr);
    other.SetAComponent(image.get());
    auto t = std::make_unique<TCountedText>();
    t->AddPoint(Point(1, 1));
    t->AddPoint(Point(9, 9));
    other.AppendShape(std::move(t));
    other.DeleteShape(0);
    // Compares with a plain 1, not with a difference as the tests above do, so it relies on no
    // counted caption being left over from another test.
    EXPECT_EQ(TCountedText::Alive, 1);
    other.SetAComponent(nullptr);
  }
  EXPECT_EQ(TCountedText::Alive, 0);
}

// Presses that change nothing, a move by zero and a text set to what it was record nothing.
TEST_F(History, WhatChangesNothingRecordsNothing) {
  // Boxes fitted to the texts first, so that setting the same text again changes nothing.
  c.SetShapeText(0, "Alpha");
  c.SetShapeText(1, "Beta");
  const TStateView fitted = State();
  changes = 0;
  const TPoint corner = Shape(0)->GetPoint(1);
  Down(12, 12), Up(12, 12);                                 // a pick
  // The release is back at the press point, so the offset is zero whatever the moves between did.
  Down(12, 12), Move(50, 50), Move(12, 12), Up(12, 12);     // a move by zero
  Down(corner.X, corner.Y), Up(corner.X + 5, corner.Y + 5); // a resize: a caption keeps its box
  EXPECT_EQ(c.GetActionMode(), amSelect);
  Down(190, 110), Up(190, 110); // a press on empty space
  // The press on empty space cleared the selection, so "Alpha" is picked again to give
  // SetSelectedText its target.
  Down(12, 12), Up(12, 12);
  EXPECT_TRUE(c.SetSelectedText("Alpha"));
  EXPECT_TRUE(c.SetShapeText(1, "Beta"));
  EXPECT_TRUE(c.MoveSelected(0, 0));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Shape(0)->Points, fitted.Captions[0].Points);
  ASSERT_TRUE(c.Undo()); // the last change recorded: B's box fitted
  EXPECT_EQ(B->Points, (std::vector<TPoint>{Point(100, 60), Point(150, 76)}));
}

TEST_F(History, ANewChangeAfterAnUndoDiscardsTheRedoPart) {
  c.MoveSelected(1, 1);
  c.MoveSelected(1, 1);
  ASSERT_TRUE(c.Undo());
  ASSERT_TRUE(c.CanRedo());
  c.SetShapeText(0, "Other");
  EXPECT_FALSE(c.CanRedo());
  EXPECT_FALSE(c.Redo());
  // Undoes the new text; the first nudge remains applied, hence B at (101, 61) and not (100, 60).
  ASSERT_TRUE(c.Undo());
  EXPECT_EQ(Shape(0)->Caption.str(), "Alpha");
  EXPECT_EQ(B->GetPoint(0), Point(101, 61)) << "the first step is still there";
}

// Settings are not history: an undo keeps them and paints with them.
TEST_F(History, SettingsStayAsTheyAre) {
  c.MoveSelected(4, 0);
  c.SetShadow(true);
  c.SetText("Other text");
  c.SetShapeTool(SpText);
  const TFont font = MakeFont(-20, clRed);
  c.SetFont(&font);
  // The nudge is the change undone although five settings calls came after it, which shows that
  // none of them was recorded.
  ASSERT_TRUE(c.Undo());
  EXPECT_TRUE(c.Shadow());
  EXPECT_EQ(c.Text(), "Other text");
  EXPECT_EQ(c.ShapeTool(), SpText);
  EXPECT_EQ(c.ActionMode, amCreate);
  EXPECT_EQ(c.Font()->Height(), -20);
  EXPECT_EQ(B->GetPoint(0), Point(100, 60));
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c))) << "with the shadow on";
}

TEST_F(History, NothingToUndoOrRedoChangesNothing) {
  // Takes back the fixture's two appends, which leaves no captions and an empty undo part.
  c.Undo(), c.Undo();
  ASSERT_FALSE(c.CanUndo());
  Down(20, 15), Move(30, 30);
  changes = 0;
  TCanvas* canvas = image->Canvas();
  canvas->Pen()->SetMode(pmCopy);
  // Painted straight onto the canvas as a marker: a repaint would wipe it, so finding it intact
  // shows that none took place. The pen is put in copy mode first because outlines are drawn in
  // exclusive-or mode.
  canvas->Rectangle(0, 0, 30, 30);
  const QImage painted = Pixels();
  EXPECT_FALSE(c.Undo());
  EXPECT_EQ(c.PressState, 9) << "the press goes on";
  EXPECT_TRUE(SameImage(Pixels(), painted)) << "no repaint";
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(c.Redo());
  ASSERT_TRUE(c.Redo());
  EXPECT_FALSE(c.Redo());
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c))) << "repainted, without the outline";
  EXPECT_EQ(changes, 2);
}

TEST_F(History, MoveSelected) {
  // Nothing selected: False, no repaint, nothing recorded.
  Deselect();
  TCanvas* canvas = image->Canvas();
  canvas->Pen()->SetMode(pmCopy);
  canvas->Rectangle(0, 0, 200, 120);
  const QImage painted = Pixels();
  EXPECT_FALSE(c.MoveSelected(1, 1));
  EXPECT_TRUE(SameImage(Pixels(), painted));
  EXPECT_EQ(changes, 0);

  // The selected caption moves, box and all, and the picture is repainted.
  Down(101, 61), Up(101, 61);
  EXPECT_TRUE(c.MoveSelected(-10, 3));
  EXPECT_EQ(B->Points, (std::vector<TPoint>{Point(90, 63), Point(140, 79)}));
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));
  EXPECT_EQ(changes, 1);
}

TEST_F(History, MoveSelectedStopsAtTheCoordinateLimitKeepingTheBox) {
  const int L = TMyScribolant::CoordinateLimit;
  // The offset is cut so that the whole box stays within -L to L at its size of 50 by 16: the
  // right edge stops at L and the top at -L.
  EXPECT_TRUE(c.MoveSelected(INT_MAX, INT_MIN));
  EXPECT_EQ(B->Points, (std::vector<TPoint>{Point(L - 50, -L), Point(L, -L + 16)}));
  EXPECT_TRUE(c.MoveSelected(INT_MAX, INT_MIN));
  EXPECT_EQ(B->GetPoint(1), Point(L, -L + 16));
  EXPECT_TRUE(c.MoveSelected(INT_MIN, INT_MAX));
  EXPECT_EQ(B->Points, (std::vector<TPoint>{Point(-L, L - 16), Point(-L + 50, L)}));
  // Two undos take back three calls: the second call found the box already at the limit, moved
  // nothing and recorded nothing.
  c.Undo(), c.Undo();
  EXPECT_EQ(B->Points, (std::vector<TPoint>{Point(100, 60), Point(150, 76)}));
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));
}

TEST_F(History, MoveSelectedDuringADragCancelsItFirst) {
  Down(120, 68), Move(140, 75);
  EXPECT_EQ(c.ActionMode, amMove);
  // The drag's offset of (20, 7) is dropped before the nudge is applied, so B goes from (100, 60)
  // to (101, 60).
  EXPECT_TRUE(c.MoveSelected(1, 0));
  EXPECT_EQ(c.PressState, 0);
  EXPECT_EQ(c.ActionMode, amSelect);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c))) << "no outline left";
  Up(120, 70);
  EXPECT_EQ(B->GetPoint(0), Point(101, 60)) << "the release does not move it";
}

// CancelPress in each kind of press, then the release: the captions, the selection and the
// picture are those of the moment before the press.
struct CancelCase {
  const char* name;
  std::function<void(History&)> press;
  TActionMode mode;
  std::function<void(History&)> setup = Nothing; // before the press
};
void PrintTo(const CancelCase& k, std::ostream* os) {
  *os << k.name;
}

const std::vector<CancelCase> Cancels = {
    {"Placing",
     [](History& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90), r.Move(80, 100), r.Move(90, 110);
     },
     amCreate},
    {"PlacingWithTheCurrentCaptionDeselected",
     [](History& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90), r.Move(80, 100);
     },
     amCreate, [](History& r) { r.Deselect(); }},
    {"SecondPlacingPress",
     [](History& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90), r.Move(80, 100), r.Down(40, 95);
     },
     amCreate},
    {"Moving", [](History& r) { r.Down(20, 15), r.Move(30, 30), r.Move(60, 50); }, amSelect},
    {"MovingTheSelected", [](History& r) { r.Down(120, 68), r.Move(130, 90); }, amSelect},
    {"Resizing", [](History& r) { r.Down(150, 76), r.Move(160, 90); }, amSelect},
    {"PickOnEmptySpace", [](History& r) { r.Down(190, 110), r.Move(150, 100); }, amSelect},
    {"PlacingSwitchedToTheSelectTool",
     [](History& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90), r.Move(80, 100);
       r.c.SetShapeTool(SpSelecting);
     },
     amSelect},
    {"MovingSwitchedToTheTextTool",
     [](History& r) {
       r.Down(20, 15), r.Move(30, 30);
       r.c.SetShapeTool(SpText);
     },
     amCreate},
};

class Cancel : public History, public testing::WithParamInterface<CancelCase> {};

TEST_P(Cancel, EndsThePressWithoutItsEffectAndTheReleaseDoesNothing) {
  const CancelCase& k = GetParam();
  k.setup(*this);
  const TStateView before = State();
  const QImage beforePixels = Pixels();
  k.press(*this);
  ASSERT_EQ(c.PressState, 9);
  changes = 0;

  EXPECT_TRUE(c.CancelPress());
  EXPECT_EQ(c.PressState, 0);
  EXPECT_EQ(c.ActionMode, k.mode);
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(SameImage(Pixels(), beforePixels)) << "the outlines are gone";
  const QImage cancelled = Pixels();
  EXPECT_FALSE(c.CancelPress()) << "no press any more";

  Move(100, 100);
  Up(100, 100);
  EXPECT_EQ(c.ActionMode, k.mode);
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(SameImage(Pixels(), cancelled)) << "the release draws nothing";
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(c.Undo());
  EXPECT_EQ(c.ShapeCount(), 1) << "the last change is still the fixture's append";
}

INSTANTIATE_TEST_SUITE_P(Presses, Cancel, testing::ValuesIn(Cancels),
                         [](const testing::TestParamInfo<CancelCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(History, CancelWithoutAPressChangesNothing) {
  TCanvas* canvas = image->Canvas();
  canvas->Pen()->SetMode(pmCopy);
  canvas->Rectangle(0, 0, 200, 120);
  const QImage painted = Pixels();
  // A right-button press does not start a press that can be cancelled.
  Down(20, 15, mbRight);
  EXPECT_FALSE(c.CancelPress());
  EXPECT_TRUE(SameImage(Pixels(), painted));
  EXPECT_EQ(c.ActionMode, amSelect);
}

TEST_F(History, UndoDuringADragCancelsItFirst) {
  c.MoveSelected(0, 10);
  Down(20, 15), Move(40, 40);
  // One call does two things: it ends the drag of "Alpha" without effect, then undoes the nudge,
  // taking B from (100, 70) back to (100, 60) and selecting it again.
  ASSERT_TRUE(c.Undo());
  EXPECT_EQ(c.PressState, 0);
  EXPECT_EQ(B->GetPoint(0), Point(100, 60));
  EXPECT_EQ(c.CurrentShape, B) << "the selection before the nudge";
  EXPECT_TRUE(B->Selected);
  EXPECT_FALSE(Shape(0)->Selected);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));
  Up(40, 40);
  EXPECT_EQ(Shape(0)->GetPoint(0), Point(10, 10)) << "the release moves nothing";
}

// A deleted caption whose image is destroyed comes back drawing nowhere.
TEST_F(History, ACaptionHeldByTheHistoryForgetsADestroyedImage) {
  // From here the history alone holds the caption, so it is no longer in the component's list when
  // the image goes.
  c.DeleteShape(0);
  image.reset();
  ASSERT_TRUE(c.Undo());
  EXPECT_EQ(c.ShapeCount(), 2);
  c.RedrawAll(); // must not touch the destroyed image's canvas (the sanitizer build checks)
}

// A caption's points grown to N, all distinct, its box still first.
void GrowPoints(TMyShape& shape, int n) {
  const TPoint p0 = shape.GetPoint(0);
  shape.Points.reserve(std::size_t(n));
  for (int i = int(shape.Points.size()); i < n; ++i)
    shape.Points.push_back(Point(p0.X + i % 97, p0.Y + i % 89));
}

// A move keeps its offset only: a thousand nudges and drags of a caption with 100,000 points cost
// a few bytes each, and undone and redone they give back every point.
TEST_F(History, MovesOfAHugeCaptionKeepOnlyTheirOffsets) {
  GrowPoints(*B, 100000);
  const std::vector<TPoint> start = B->Points;
  const std::size_t bytesBefore = c.History().Bytes();
  for (int i = 0; i < 990; ++i)
    ASSERT_TRUE(c.MoveSelected(1 - 2 * (i % 2), i % 3 - 1));
  for (int i = 0; i < 10; ++i) {
    const TPoint at = B->GetPoint(0);
    Down(at.X + 25, at.Y + 8), Move(at.X + 32, at.Y + 10), Up(at.X + 32, at.Y + 10);
  }
  EXPECT_EQ(c.History().UndoCount(), 1000u);
  EXPECT_LT(c.History().Bytes(), bytesBefore + 1000 * 256) << "a thousand offsets";
  const std::vector<TPoint> end = B->Points;
  while (c.Undo()) {
  }
  EXPECT_EQ(B->Points, start);
  while (c.Redo()) {
  }
  EXPECT_EQ(B->Points, end);
}

// Changes that keep whole point lists, or hold deleted captions, are bounded by their bytes: the
// oldest go first, and what is left undoes and redoes as the model says.
TEST_F(History, TheOldestChangesGoBeyondTheByteBound) {
  using Scribolant::Internal::THistory;
  GrowPoints(*B, 100000);
  const std::vector<TPoint> start = B->Points;
  struct TStep {
    std::string Text;
    TPoint Corner;
  };
  std::vector<TStep> model;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(c.SetShapeText(1, std::string(std::size_t(1 + i % 7), char('a' + i % 26))));
    model.push_back({B->Caption.str(), B->GetPoint(1)});
    EXPECT_LE(c.History().Bytes(), THistory::ByteLimit);
  }
  const std::size_t kept = c.History().UndoCount();
  const std::size_t oneStep = 2 * 100000 * sizeof(TPoint); // both sides' points, honestly counted
  EXPECT_GE(c.History().Bytes(), kept * oneStep);
  EXPECT_GE(kept, THistory::ByteLimit / (oneStep + 4096)) << "only what is beyond the bound goes";
  EXPECT_LT(kept, 100u);
  const std::size_t full = c.History().Bytes();
  for (std::size_t k = 1; k < kept; ++k) {
    ASSERT_TRUE(c.Undo());
    const TStep& want = model[model.size() - 1 - k];
    ASSERT_EQ(B->Caption.str(), want.Text) << "after " << k << " undos";
    ASSERT_EQ(B->GetPoint(1), want.Corner);
  }
  ASSERT_TRUE(c.Undo());
  EXPECT_FALSE(c.CanUndo());
  EXPECT_EQ(B->Caption.str(), model[model.size() - 1 - kept].Text);
  while (c.Redo()) {
  }
  EXPECT_EQ(B->Caption.str(), model.back().Text);
  EXPECT_EQ(c.History().Bytes(), full);
  B->Points[1] = start[1];
  EXPECT_EQ(B->Points, start) << "every other point as it was";
}

TEST_F(History, DeletedCaptionsAreHeldWithinTheByteBound) {
  using Scribolant::Internal::THistory;
  const int alive = TCountedText::Alive;
  for (int i = 0; i < 90; ++i) {
    auto t = Counted(c, i);
    GrowPoints(*t, 100000);
    c.AppendShape(std::move(t));
  }
  const std::size_t oneCaption = 100000 * sizeof(TPoint);
  while (c.ShapeCount() > 2) {
    c.DeleteShape(2);
    EXPECT_LE(c.History().Bytes(), THistory::ByteLimit);
  }
  const int held = TCountedText::Alive - alive;
  EXPECT_LT(held, 90) << "the oldest deletions went, and their captions with them";
  EXPECT_GE(std::size_t(held), THistory::ByteLimit / (oneCaption + 4096));
  EXPECT_EQ(c.History().UndoCount(), std::size_t(held));
  EXPECT_GE(c.History().Bytes(), std::size_t(held) * oneCaption);
  for (int i = 0; i < held; ++i)
    ASSERT_TRUE(c.Undo());
  EXPECT_FALSE(c.CanUndo());
  EXPECT_EQ(c.ShapeCount(), 2 + held) << "the last deleted are back, in their order";
  EXPECT_EQ(Shape(2)->GetPoint(0), Point(90 - held, 50));
  EXPECT_LT(c.History().Bytes(), std::size_t(held) * 1024) << "the list holds them now";
}

} // namespace
