// The press, drag and release logic as a table: from a known state, one event, then the state
// fields, the list, the selection and the whole picture.
#include "TestKit.h"

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {
using Rig = TwoCaptions;

// Same means the picture from before the event plus the row's marks. Redrawn means a full repaint,
// compared with a scene painted afresh from the snapshot, on which no outline or band is left.
enum class Pic { Same, Redrawn };

// One row of the table. Transition runs before, takes its reference pictures, runs event, and then
// compares the fields below with the component. Expected values therefore describe the state after
// the event, while marks describe only what the event itself drew.
struct StateCase {
  const char* name;
  std::function<void(Rig&)> before;
  std::function<void(Rig&)> event;
  TActionMode mode;
  // In these rows PressState is 9 from a left press made with a tool until the next release, and 0
  // otherwise. A release of any button ends it.
  int press;
  std::optional<TPoint> start, current; // unset: not checked
  // currentIndex is kNone without a current caption and kUnfinished while the current one is not
  // in the list yet. selected is -1 when no listed caption is selected, which can happen while a
  // caption is still current.
  int count, currentIndex, selected;
  Pic pic;
  // Marks drawn on the picture as it was before the event (Pic::Same only).
  std::function<void(Rig&, QImage&)> marks = nullptr;
  std::function<void(Rig&)> check = nullptr;
};

// For rows that start from the fixture's own state, with Beta selected and current and the select
// tool active.
void Nothing(Rig&) {}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StateCase. Without it a failure would print the row as raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) {
  *os << c.name;
}

// The coordinates are meant against the fixture's boxes: Alpha from (10,10) to (70,26) at index 0
// and Beta from (100,60) to (150,76) at index 1. So (20,15) hits Alpha, (150,76) is a corner of
// Beta and (190,110) hits neither. Changing the fixture's boxes changes the meaning of most rows.
const std::vector<StateCase> Cases = {
    // Tool assignments change ActionMode at once and nothing else.
    {"TextToolDuringAPick", [](Rig& r) { r.Down(20, 15); },
     [](Rig& r) { r.c.SetShapeTool(SpText); }, amCreate, 9, Point(20, 15), Point(20, 15), 2, 0, 0,
     Pic::Same},
    {"SelectToolDuringAPlacingPress",
     [](Rig& r) {
       // With the text tool the press starts a new caption instead of picking one. That caption is
       // current but not listed, and Beta has lost the selection, hence kUnfinished and -1. Going
       // back to the select tool leaves it pending.
       r.c.SetShapeTool(SpText);
       r.Down(5, 100);
     },
     [](Rig& r) { r.c.SetShapeTool(SpSelecting); }, amSelect, 9, Point(5, 100), Point(5, 100), 2,
     kUnfinished, -1, Pic::Same},

    // Presses.
    {"RightPressChangesNothing", Nothing, [](Rig& r) { r.Down(20, 15, mbRight); }, amSelect, 0,
     Point(0, 0), Point(0, 0), 2, 1, 1, Pic::Same},
    {"MiddlePressWithTheTextTool", [](Rig& r) { r.c.SetShapeTool(SpText); },
     [](Rig& r) { r.Down(20, 15, mbMiddle); }, amCreate, 0, Point(0, 0), Point(0, 0), 2, 1, 1,
     Pic::Same},
    {"LeftPressBeforeAnyToolRecordsThePointOnly", [](Rig& r) { r.c.ActionMode = amNone; },
     [](Rig& r) { r.Down(20, 15); }, amNone, 0, Point(20, 15), Point(20, 15), 2, 1, 1, Pic::Same},
    {"LeftPressDuringAMoveRestartsItThere",
     [](Rig& r) {
       // The next press, at (40,40), lies outside Alpha, yet Alpha stays current and selected: a
       // press during a move does not pick again but just sets both points anew.
       r.Down(20, 15);
       r.Move(30, 25);
     },
     [](Rig& r) { r.Down(40, 40); }, amMove, 9, Point(40, 40), Point(40, 40), 2, 0, 0, Pic::Same},
    {"LeftPressDuringAResize", [](Rig& r) { r.Down(150, 76); }, [](Rig& r) { r.Down(60, 60); },
     amResize, 9, Point(60, 60), Point(60, 60), 2, 1, 1, Pic::Same},
    {"PlacingPress", [](Rig& r) { r.c.SetShapeTool(SpText); }, [](Rig& r) { r.Down(30, 90); },
     amCreate, 9, Point(30, 90), Point(30, 90), 2, kUnfinished, -1, Pic::Same,
     [](Rig& r, QImage& img) { r.Handles(img, r.B); },
     [](Rig& r) {
       // Until the release the new caption is reachable only through CurrentShape, and it has just
       // its first point.
       TMyShape* n = r.c.CurrentShape;
       EXPECT_EQ(n->Points, std::vector<TPoint>{Point(30, 90)});
       EXPECT_EQ(n->Canvas, r.c.ImageCanvas);
       EXPECT_EQ(n->Font->Height(), r.c.Font()->Height());
       EXPECT_EQ(n->Pen->Width(), r.c.Pen()->Width());
       // Equal height but a different object: the caption holds a font of its own and does not
       // share the component's.
       EXPECT_NE(n->Font.get(), r.c.Font());
       EXPECT_FALSE(n->Selected);
     }},
    {"SecondPlacingPressStartsAnew",
     [](Rig& r) {
       // The second press replaces the unfinished caption, so the list stays at two and the
       // current one has the single point (60,95).
       r.c.SetShapeTool(SpText);
       r.Down(30, 90);
       r.Move(50, 100);
     },
     [](Rig& r) { r.Down(60, 95); }, amCreate, 9, Point(60, 95), Point(60, 95), 2, kUnfinished, -1,
     Pic::Same, nullptr,
     [](Rig& r) { EXPECT_EQ(r.c.CurrentShape->Points, std::vector<TPoint>{Point(60, 95)}); }},
    {"DoubleClicksSecondPressPlacesAgain",
     [](Rig& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90);
       r.Up(30, 90);
     },
     [](Rig& r) {
       // The first click has already finished a caption, so the list holds three. The press marked
       // ssDouble is handled like any other and starts a further one; the caption at index 2 loses
       // the selection, and inverting its handles again erases them.
       r.Down(30, 90, mbLeft, {ssLeft, ssDouble});
     },
     amCreate, 9, Point(30, 90), Point(30, 90), 3, kUnfinished, -1, Pic::Same,
     [](Rig& r, QImage& img) { r.Handles(img, r.Shape(2)); }},
    {"PressOnAHandleOfTheSelectedCurrentCaption", Nothing, [](Rig& r) { r.Down(97, 57); }, amResize,
     9, Point(97, 57), Point(97, 57), 2, 1, 1, Pic::Same},
    {"TheSamePointOnAnUnselectedCaptionMovesIt",
     [](Rig& r) {
       // This click on empty space deselects Beta but leaves it current. The next press, at
       // (101,61), is in Beta's box and also in the handle square around (100,60). Because Beta is
       // unselected it starts a move, whereas a press in that square on the selected Beta, as in
       // the row above, starts a resize.
       r.Down(190, 110);
       r.Up(190, 110);
     },
     [](Rig& r) { r.Down(101, 61); }, amMove, 9, Point(101, 61), Point(101, 61), 2, 1, 1, Pic::Same,
     [](Rig& r, QImage& img) { r.Handles(img, r.B); }},
    {"PickBelowTheSelectedCaption", Nothing, [](Rig& r) { r.Down(20, 15); }, amMove, 9,
     Point(20, 15), Point(20, 15), 2, 0, 0, Pic::Same,
     [](Rig& r, QImage& img) {
       // Beta's handles are inverted a second time and vanish, while Alpha's appear. Since both
       // are inversions, the order of the two calls does not matter.
       r.Handles(img, r.B);
       r.Handles(img, r.Shape(0));
     }},
    {"OverlapPicksTheHigherIndex",
     [](Rig& r) {
       // Gamma's box from (15,12) to (60,30) holds (20,15) just as Alpha's does. The press must
       // pick index 2.
       AddCaption(r.c, "Gamma", Point(15, 12), Point(60, 30), MakeFont(-12, clWhite));
       r.c.RedrawAll();
     },
     [](Rig& r) { r.Down(20, 15); }, amMove, 9, Point(20, 15), Point(20, 15), 3, 2, 2, Pic::Same,
     [](Rig& r, QImage& img) {
       r.Handles(img, r.B);
       r.Handles(img, r.Shape(2));
     }},
    {"PressOnEmptySpaceDeselectsAll", Nothing, [](Rig& r) { r.Down(190, 110); }, amSelect, 9,
     Point(190, 110), Point(190, 110), 2, 1, -1, Pic::Same,
     [](Rig& r, QImage& img) { r.Handles(img, r.B); }},
    {"PressWithNoCaptions",
     [](Rig& r) {
       // The higher index goes first, because deleting index 0 moves Beta down to 0 and index 1
       // would no longer exist.
       r.c.DeleteShape(1);
       r.c.DeleteShape(0);
     },
     [](Rig& r) { r.Down(20, 15); }, amSelect, 9, Point(20, 15), Point(20, 15), 0, kNone, -1,
     Pic::Same},

    // Moves.
    {"FirstPlacingMoveDrawsOnlyTheBand",
     [](Rig& r) {
       r.c.SetShapeTool(SpText);
       // After the press both points are (30,90), so no earlier band has to be erased and the move
       // draws just the new one.
       r.Down(30, 90);
     },
     [](Rig& r) { r.Move(50, 100); }, amCreate, 9, Point(30, 90), Point(50, 100), 2, kUnfinished,
     -1, Pic::Same, [](Rig&, QImage& img) { XorOutline(img, Point(30, 90), Point(50, 100), 1); }},
    {"PlacingMoveErasesTheBandBefore",
     [](Rig& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90);
       r.Move(50, 100);
     },
     [](Rig& r) { r.Move(20, 80); }, amCreate, 9, Point(30, 90), Point(20, 80), 2, kUnfinished, -1,
     Pic::Same,
     [](Rig&, QImage& img) {
       // Drawing the old band again with xor restores the pixels beneath it; the second call then
       // adds the new band from the same start point.
       XorOutline(img, Point(30, 90), Point(50, 100), 1);
       XorOutline(img, Point(30, 90), Point(20, 80), 1);
     }},
    {"FirstMoveOfADragLeavesTheOutlineWhereItStands", [](Rig& r) { r.Down(20, 15); },
     [](Rig& r) { r.Move(25, 20); }, amMove, 9, Point(20, 15), Point(25, 20), 2, 0, 0, Pic::Same,
     [](Rig&, QImage& img) {
       // A drag move inverts the outline at the previous offset and then at the new one. Here the
       // previous offset is zero and no outline was there, so the first call makes one appear
       // around Alpha's own box. The second is shifted by (25,20) - (20,15) = (5,5).
       XorOutline(img, Point(10, 10), Point(70, 26), 1);
       XorOutline(img, Point(15, 15), Point(75, 31), 1);
     }},
    {"DragMoveOutsideThePicture",
     [](Rig& r) {
       r.Down(20, 15);
       r.Move(25, 20);
     },
     [](Rig& r) { r.Move(-5, 12); }, amMove, 9, Point(20, 15), Point(-5, 12), 2, 0, 0, Pic::Same,
     [](Rig&, QImage& img) {
       XorOutline(img, Point(15, 15), Point(75, 31), 1);
       // The offset is (-5,12) - (20,15) = (-25,-3), so (10,10) becomes (-15,7) and (70,26)
       // becomes (45,23). Coordinates outside the picture are not clamped.
       XorOutline(img, Point(-15, 7), Point(45, 23), 1);
     },
     [](Rig& r) { EXPECT_EQ(r.label.Caption(), "(-5,12)"); }},
    {"ResizeMoveDrawsNothing", [](Rig& r) { r.Down(150, 76); }, [](Rig& r) { r.Move(160, 90); },
     amResize, 9, Point(150, 76), Point(160, 90), 2, 1, 1, Pic::Same},
    {"MoveAfterAPressOnEmptySpace", [](Rig& r) { r.Down(190, 110); },
     [](Rig& r) { r.Move(150, 100); }, amSelect, 9, Point(190, 110), Point(190, 110), 2, 1, -1,
     Pic::Same},
    {"MoveWithoutAPressWritesTheLabelOnly", Nothing, [](Rig& r) { r.Move(60, 42); }, amSelect, 0,
     Point(0, 0), Point(0, 0), 2, 1, 1, Pic::Same, nullptr,
     [](Rig& r) { EXPECT_EQ(r.label.Caption(), "(60,42)"); }},
    {"MovesAfterTheSelectToolInterruptsPlacing",
     [](Rig& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90);
       r.Move(50, 100);
       // The pending caption stays current, but in select mode the next move neither draws nor
       // records: CurrentPoint keeps (50,100).
       r.c.SetShapeTool(SpSelecting);
     },
     [](Rig& r) { r.Move(60, 110); }, amSelect, 9, Point(30, 90), Point(50, 100), 2, kUnfinished,
     -1, Pic::Same},

    // Releases.
    {"PlacingRelease",
     [](Rig& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90);
       r.Move(50, 100);
     },
     [](Rig& r) { r.Up(52, 101); }, amCreate, 0, Point(30, 90), std::nullopt, 3, 2, 2, Pic::Redrawn,
     nullptr,
     [](Rig& r) {
       // The second corner comes from the size of the text in the component's font, not from the
       // release at (52,101). CurrentPoint is set to that corner too, which is why the row leaves
       // current unset and checks it here.
       const int w = RefTextWidth(*r.c.Font(), "Scribolant");
       const int h = RefTextHeight(*r.c.Font());
       EXPECT_EQ(r.c.CurrentPoint, Point(30 + w, 90 + h));
       EXPECT_EQ(r.Shape(2)->Points, (std::vector<TPoint>{{30, 90}, {30 + w, 90 + h}}));
       EXPECT_EQ(r.Shape(2)->Caption.str(), "Scribolant");
     }},
    {"ReleaseOfAnyButtonEndsAPlacingPress",
     [](Rig& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90);
       // This press is ignored, so StartPoint stays at (30,90), but releasing the same button
       // still finishes the caption that the left press began.
       r.Down(90, 90, mbRight);
     },
     [](Rig& r) { r.Up(91, 91, mbRight); }, amCreate, 0, Point(30, 90), std::nullopt, 3, 2, 2,
     Pic::Redrawn},
    {"TheCaptionTakesTheTextAtTheRelease",
     [](Rig& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90);
       // The text changes between press and release. The caption gets these 57 characters, cut to
       // 50, so the text is read at the release.
       r.c.SetText(std::string(55, 'x') + "yz");
     },
     [](Rig& r) { r.Up(30, 90); }, amCreate, 0, Point(30, 90), std::nullopt, 3, 2, 2, Pic::Redrawn,
     nullptr, [](Rig& r) { EXPECT_EQ(r.Shape(2)->Caption.str(), std::string(50, 'x')); }},
    {"AnEmptyTextGivesABoxOfNoWidth",
     [](Rig& r) {
       r.c.SetShapeTool(SpText);
       r.c.SetText("");
       r.Down(30, 90);
     },
     [](Rig& r) { r.Up(40, 100); }, amCreate, 0, Point(30, 90), std::nullopt, 3, 2, 2, Pic::Redrawn,
     nullptr, [](Rig& r) { EXPECT_EQ(r.Shape(2)->GetPoint(1).X, 30); }},
    {"ReleaseWithoutAPressSetsTheCurrentPointOnly", Nothing, [](Rig& r) { r.Up(5, 5); }, amSelect,
     0, Point(0, 0), Point(5, 5), 2, 1, 1, Pic::Same},
    {"LaterLeftReleaseAfterARightReleaseEndedTheDrag",
     [](Rig& r) {
       r.Down(20, 15);
       // This release ends the drag and moves Alpha by (40,20) - (20,15) = (20,5), so its first
       // point becomes (30,15). The later move and left release must not move it again; the
       // release just sets CurrentPoint.
       r.Up(40, 20, mbRight);
       r.Move(50, 50);
     },
     [](Rig& r) { r.Up(60, 60); }, amSelect, 0, Point(20, 15), Point(60, 60), 2, 0, 0, Pic::Same,
     nullptr, [](Rig& r) { EXPECT_EQ(r.Shape(0)->GetPoint(0), Point(30, 15)); }},
    {"ResizeReleaseLeavesTheCaption",
     [](Rig& r) {
       // A resize passes through the same press, move and release, but Beta keeps both points; the
       // release only repaints.
       r.Down(150, 76);
       r.Move(160, 90);
     },
     [](Rig& r) { r.Up(160, 90); }, amSelect, 0, Point(150, 76), Point(160, 90), 2, 1, 1,
     Pic::Redrawn, nullptr,
     [](Rig& r) {
       EXPECT_EQ(r.B->Points, (std::vector<TPoint>{{100, 60}, {150, 76}}));
     }},
    {"MoveReleaseMovesByReleaseMinusPress",
     [](Rig& r) {
       r.Down(20, 15);
       r.Move(25, 20);
     },
     [](Rig& r) { r.Up(35, 30); }, amSelect, 0, Point(20, 15), Point(35, 30), 2, 0, 0, Pic::Redrawn,
     nullptr,
     [](Rig& r) {
       // The shift is (35,30) - (20,15) = (15,15), taken from press to release. The move in
       // between through (25,20) does not add to it.
       EXPECT_EQ(r.Shape(0)->Points, (std::vector<TPoint>{{25, 25}, {85, 41}}));
     }},
    {"MoveReleaseOutsideThePicture", [](Rig& r) { r.Down(20, 15); }, [](Rig& r) { r.Up(-5, 12); },
     amSelect, 0, Point(20, 15), Point(-5, 12), 2, 0, 0, Pic::Redrawn, nullptr,
     [](Rig& r) {
       EXPECT_EQ(r.Shape(0)->Points, (std::vector<TPoint>{{-15, 7}, {45, 23}}));
     }},
    {"ReleaseAfterAPressOnEmptySpace",
     [](Rig& r) {
       r.Down(190, 110);
       r.Move(150, 100);
     },
     [](Rig& r) { r.Up(150, 100); }, amSelect, 0, Point(190, 110), Point(150, 100), 2, 1, -1,
     Pic::Same},
    {"ReleaseOfAPlacingPressInterruptedByTheSelectTool",
     [](Rig& r) {
       r.c.SetShapeTool(SpText);
       r.Down(30, 90);
       r.Move(50, 100);
       // With the mode back at amSelect the release does not append the pending caption: the count
       // stays at two and the caption stays outside the list.
       r.c.SetShapeTool(SpSelecting);
     },
     [](Rig& r) { r.Up(60, 110); }, amSelect, 0, Point(30, 90), Point(60, 110), 2, kUnfinished, -1,
     Pic::Same},

    // A pick press switched to the text tool places nothing and never lists a caption twice.
    {"TextToolDuringADragThenAMove",
     [](Rig& r) {
       r.Down(20, 15);
       r.Move(25, 20);
       // Alpha, already listed, is still current when the mode becomes amCreate. The following
       // move records its point but must draw neither a band nor an outline.
       r.c.SetShapeTool(SpText);
     },
     [](Rig& r) { r.Move(30, 25); }, amCreate, 9, Point(20, 15), Point(30, 25), 2, 0, 0, Pic::Same},
    {"TextToolDuringADragThenTheRelease",
     [](Rig& r) {
       r.Down(20, 15);
       r.Move(25, 20);
       r.c.SetShapeTool(SpText);
       r.Move(30, 25);
     },
     [](Rig& r) { r.Up(30, 25); }, amCreate, 0, Point(20, 15), Point(30, 25), 2, 0, 0, Pic::Redrawn,
     nullptr,
     [](Rig& r) {
       // The release neither moves Alpha nor gives it the component's text, and the list keeps two
       // entries. The repaint clears the outlines left by the drag.
       EXPECT_EQ(r.Shape(0)->Points, (std::vector<TPoint>{{10, 10}, {70, 26}}));
       EXPECT_EQ(r.Shape(0)->Caption.str(), "Alpha");
     }},
    {"TextToolAfterAPressOnEmptySpaceThenTheRelease",
     [](Rig& r) {
       r.Down(190, 110);
       // Beta is unselected but still current here, so the release must not treat it as a caption
       // being placed.
       r.c.SetShapeTool(SpText);
       r.Move(150, 100);
     },
     [](Rig& r) { r.Up(150, 100); }, amCreate, 0, Point(190, 110), Point(150, 100), 2, 1, -1,
     Pic::Redrawn},

    // The dragged caption deleted during its drag: nothing more draws with it.
    {"MoveAfterTheDraggedCaptionWasDeleted",
     [](Rig& r) {
       r.Down(20, 15);
       r.Move(25, 20);
       // Deleting the dragged caption clears CurrentShape, while the mode stays amMove and the
       // press stays active. The next move therefore arrives in a drag that has no shape.
       r.c.DeleteShape(0);
     },
     [](Rig& r) { r.Move(30, 25); }, amMove, 9, Point(20, 15), Point(30, 25), 1, kNone, -1,
     Pic::Same},
    {"ReleaseAfterTheDraggedCaptionWasDeleted",
     [](Rig& r) {
       r.Down(20, 15);
       r.Move(25, 20);
       r.c.DeleteShape(0);
       r.Move(30, 25);
     },
     [](Rig& r) { r.Up(30, 25); }, amSelect, 0, Point(20, 15), Point(30, 25), 1, kNone, -1,
     Pic::Redrawn, nullptr,
     [](Rig& r) {
       // Beta has moved down to index 0, the index of the caption that was dragged. Its unchanged
       // points show that the drag's offset was not applied to it.
       EXPECT_EQ(r.Shape(0)->Points, (std::vector<TPoint>{{100, 60}, {150, 76}}));
     }},
    {"ResizeReleaseAfterTheCaptionWasDeleted",
     [](Rig& r) {
       r.Down(150, 76);
       // Beta is both the selected caption and the one being resized, so this leaves the resize
       // without a shape.
       r.c.DeleteSelected();
     },
     [](Rig& r) { r.Up(160, 90); }, amSelect, 0, Point(150, 76), Point(160, 90), 1, kNone, -1,
     Pic::Redrawn},
};

// Rig already derives from testing::Test, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StateTable : public Rig, public testing::WithParamInterface<StateCase> {
protected:
  void SetUp() override { Rig::SetUp(); }
  void TearDown() override { Rig::TearDown(); }
};

TEST_P(StateTable, Transition) {
  const StateCase& k = GetParam();
  k.before(*this);
  // Taken after the row's preparation, so the marks need to describe just what the event draws.
  // Pixels() returns a copy, which later painting cannot change.
  const QImage before = Pixels();
  // The background that a repaint starts from, before captions are put on it. It is compared again
  // at the end.
  const QImage snapshot = Snapshot();
  k.event(*this);

  EXPECT_EQ(c.ActionMode, k.mode);
  EXPECT_EQ(c.PressState, k.press);
  if (k.start) {
    EXPECT_EQ(c.StartPoint, *k.start);
  }
  if (k.current) {
    EXPECT_EQ(c.CurrentPoint, *k.current);
  }
  EXPECT_EQ(c.ShapeCount(), k.count);
  EXPECT_EQ(CurrentIndex(), k.currentIndex);
  EXPECT_EQ(c.SelectedIndex(), k.selected);

  // At most one caption selected, and it is the current one; each listed once, with two points.
  std::set<TMyShape*> listed;
  int selected = 0;
  for (auto& s : c.Shapes) {
    // insert reports false for a pointer already in the set, which means a caption is listed
    // twice.
    EXPECT_TRUE(listed.insert(s.get()).second);
    EXPECT_EQ(s->PointCount(), 2);
    if (s->Selected) {
      ++selected;
      EXPECT_EQ(s.get(), c.CurrentShape);
    }
  }
  EXPECT_LE(selected, 1);

  QImage expected;
  if (k.pic == Pic::Redrawn) {
    // The scene is painted from the list as it stands after the event, so this checks the drawing;
    // whether the list itself is right is up to the checks above and the row's own check.
    expected = RefScene(snapshot, c);
  } else {
    expected = before.copy();
    if (k.marks) k.marks(*this, expected);
  }
  EXPECT_TRUE(SameImage(Pixels(), expected));
  EXPECT_TRUE(SameImage(Snapshot(), snapshot)) << "the snapshot never changes";
  if (k.check) k.check(*this);
}

// GoogleTest needs suffixes that are unique and made of letters, digits and underscores, so row
// names must keep to that.
INSTANTIATE_TEST_SUITE_P(Press, StateTable, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<StateCase>& info) {
                           return std::string(info.param.name);
                         });

class PositionLabel : public Rig {};

TEST_F(PositionLabel, ShowsTheCoordinatesInParentheses) {
  const std::vector<std::pair<TPoint, std::string>> cases = {
      {{60, 42}, "(60,42)"}, {{-5, 12}, "(-5,12)"}, {{0, -7}, "(0,-7)"}, {{1234, 0}, "(1234,0)"}};
  for (const auto& [p, text] : cases) {
    // The coordinates may lie outside the 200 by 120 picture and are written as they are, sign
    // included.
    c.ShowPosition(p.X, p.Y);
    EXPECT_EQ(label.Caption(), text);
  }
  c.HandleMouseDown(mbLeft, {}, 3, 4);
  c.HandleMouseUp(mbLeft, {}, 5, 6);
  EXPECT_EQ(label.Caption(), "(1234,0)") << "presses and releases leave the label alone";
}
} // namespace
