// Selection without the mouse (none, the next, the previous caption) and placing without the
// mouse: the state and the whole picture, and what is and is not recorded.
#include "TestKit.h"

#include <functional>

namespace {

class Keyboardless : public TwoCaptions {
public:
  void SetUp() override {
    TwoCaptions::SetUp();
    // With a third caption, the selected B at index 1 is in the middle and has a neighbour on
    // either side.
    AddCaption(c, "Gamma", Point(40, 80), Point(90, 96), MakeFont(-13, clWhite));
    c.RedrawAll();
    c.SetOnChange(TNotifyEvent([this](TObject*) { ++changes; }));
  }
  int changes = 0;
};

// before brings the fixture from B selected to the state in which the step is made; next chooses
// between SelectNext and SelectPrevious.
struct StepCase {
  const char* name;
  std::function<void(Keyboardless&)> before;
  bool next;
  int selected; // afterwards
};
void PrintTo(const StepCase& k, std::ostream* os) {
  *os << k.name;
}

// Each case starts with index 1 selected. For NextWrapsToTheFirst, before moves on to 2 and the
// step under test goes from there to 0. In the drag case the press at (20, 15) falls in Alpha's
// box and selects 0, so the next is 1.
const std::vector<StepCase> Steps = {
    {"NextAfterTheMiddle", [](Keyboardless&) {}, true, 2},
    {"PreviousBeforeTheMiddle", [](Keyboardless&) {}, false, 0},
    {"NextWrapsToTheFirst", [](Keyboardless& r) { r.c.SelectNext(); }, true, 0},
    {"PreviousWrapsToTheLast", [](Keyboardless& r) { r.c.SelectPrevious(); }, false, 2},
    {"NextWithNothingSelectedIsTheFirst", [](Keyboardless& r) { r.Deselect(); }, true, 0},
    {"PreviousWithNothingSelectedIsTheLast", [](Keyboardless& r) { r.Deselect(); }, false, 2},
    {"NextDuringADragCancelsIt", [](Keyboardless& r) { r.Down(20, 15), r.Move(40, 40); }, true, 1},
    {"NextDuringAPlacingPress",
     [](Keyboardless& r) {
       // The expected index is 0 and not 2: after a press with the text tool B no longer counts as
       // selected, so the step starts from the first caption.
       r.c.SetShapeTool(SpText);
       r.Down(150, 20), r.Move(170, 40);
     },
     true, 0},
};

class Step : public Keyboardless, public testing::WithParamInterface<StepCase> {};

TEST_P(Step, SelectsInIndexOrderAndRecordsNothing) {
  const StepCase& k = GetParam();
  k.before(*this);
  // Whatever before notified is dropped, so only the step itself is counted.
  changes = 0;
  EXPECT_TRUE(k.next ? c.SelectNext() : c.SelectPrevious());
  EXPECT_EQ(c.SelectedIndex(), k.selected);
  // The Selected marks and CurrentShape are separate state and must name the same caption after a
  // step.
  EXPECT_EQ(CurrentIndex(), k.selected);
  EXPECT_EQ(c.PressState, 0);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(c.ShapeCount(), 3);
  // Goes from three captions to two only if the step recorded nothing of its own.
  ASSERT_TRUE(c.Undo());
  EXPECT_EQ(c.ShapeCount(), 2) << "the last change is still the fixture's append";
}

INSTANTIATE_TEST_SUITE_P(Keys, Step, testing::ValuesIn(Steps),
                         [](const testing::TestParamInfo<StepCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Keyboardless, NoCaptionNothingToSelect) {
  TTestScribolant empty(nullptr);
  empty.SetAComponent(image.get());
  EXPECT_FALSE(empty.SelectNext());
  EXPECT_FALSE(empty.SelectPrevious());
}

TEST_F(Keyboardless, ClearSelectionErasesTheHandlesAndRecordsNothing) {
  c.ClearSelection();
  EXPECT_EQ(c.SelectedIndex(), -1);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));
  EXPECT_EQ(changes, 0);
  // Again with nothing selected, which must be harmless.
  c.ClearSelection();
  EXPECT_EQ(c.SelectedIndex(), -1);
}

// PlaceAt is the press and the release of a click at one point with the text tool.
TEST_F(Keyboardless, PlaceAtIsAClickWithoutAMove) {
  const QImage before = Pixels();
  const std::string text = "Placed with the keyboard, a text of more than fifty characters";
  c.SetText(text);
  const TFont font = MakeFont(-17, clAqua);
  c.SetFont(&font);
  ASSERT_TRUE(c.PlaceAt(30, 50));
  EXPECT_EQ(c.ActionMode, amSelect) << "the tool stays";
  ASSERT_EQ(c.ShapeCount(), 4);
  // The caption keeps the first 50 characters, and its box is measured from those, not from the
  // whole text set above.
  const std::string kept = text.substr(0, 50);
  EXPECT_EQ(Shape(3)->Caption.str(), kept);
  EXPECT_EQ(Shape(3)->Points,
            (std::vector<TPoint>{Point(30, 50),
                                 Point(30 + RefTextWidth(font, kept), 50 + RefTextHeight(font))}));
  EXPECT_EQ(Shape(3)->Font->Height(), -17);
  EXPECT_EQ(c.SelectedIndex(), 3);
  EXPECT_EQ(c.CurrentShape, Shape(3));
  EXPECT_EQ(c.GetStartPoint(), Point(30, 50));
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));
  EXPECT_EQ(changes, 1);

  ASSERT_TRUE(c.Undo());
  EXPECT_EQ(c.ShapeCount(), 3);
  // Placing moved the selection to the new caption, so the undo has to give it back to B as well
  // as remove the caption.
  EXPECT_EQ(c.CurrentShape, B) << "the selection before";
  EXPECT_TRUE(B->Selected);
  EXPECT_TRUE(SameImage(Pixels(), before));
}

TEST_F(Keyboardless, PlaceAtDuringADragCancelsItAndWithoutAnImageDoesNothing) {
  // The press lies in Alpha's box, so a drag of caption 0 is under way when PlaceAt is called.
  Down(20, 15), Move(60, 60);
  ASSERT_TRUE(c.PlaceAt(120, 20));
  EXPECT_EQ(c.PressState, 0);
  EXPECT_EQ(c.ActionMode, amSelect);
  EXPECT_EQ(Shape(0)->GetPoint(0), Point(10, 10)) << "the drag did not move it";
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));
  // The button comes up after the drag was cancelled, and this late release must not move the
  // caption either.
  Up(60, 60);
  EXPECT_EQ(Shape(0)->GetPoint(0), Point(10, 10));

  c.SetAComponent(nullptr);
  EXPECT_FALSE(c.PlaceAt(5, 5));
  // The fixture's three captions and the one placed above: detaching the image removes none, and
  // the refused call adds none.
  EXPECT_EQ(c.ShapeCount(), 4);
}

} // namespace
