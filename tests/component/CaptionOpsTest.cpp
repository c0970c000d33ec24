// The host's caption operations as a table: result, list, selection, boxes and whether the picture
// was repainted.
#include "TestKit.h"

#include <functional>
#include <vector>

namespace {
// The expected state of the picture, which is painted black just before the operation: Untouched
// means the black is still there, Redrawn that the scene has come back.
enum class Pic { Untouched, Redrawn };

// One row of the table: a preparation, the operation, and what must hold afterwards. Results are
// compared as strings, so operations returning a bool and those returning a text share one column.
struct OpCase {
  const char* name;
  std::function<void(TwoCaptions&)> before;
  std::function<std::string(TwoCaptions&)> op;
  std::string result;
  // The current caption and the selected one are separate: after Deselect the current index is
  // still 1 while the selected index is -1.
  int count, currentIndex, selected;
  Pic pic;
  // Optional, for what the columns cannot express; rows without it leave it empty and the test
  // skips it.
  std::function<void(TwoCaptions&)> check = nullptr;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in a failure message
// instead of its raw bytes.
void PrintTo(const OpCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Bool(bool b) {
  return b ? "true" : "false";
}
// The test calls `before` without checking it, and an empty std::function would throw, so rows
// without a preparation name this function.
void Nothing(TwoCaptions&) {}
void Deselect(TwoCaptions& r) {
  r.Deselect();
}

// The box a caption must have: its first point plus its text's size in the given font.
std::vector<TPoint> Box(TMyShape* s, const TFont& font) {
  const TPoint p0 = s->GetPoint(0);
  return {p0, Point(p0.X + RefTextWidth(font, s->Caption), p0.Y + RefTextHeight(font))};
}

// The texts are cut at fifty characters, just where the letters change: a correct cut leaves only
// a's, a longer one would show a b.
const std::string Sixty = std::string(50, 'a') + "bbbbbbbbbb";

// The rows start from two captions, "Alpha" at index 0 and "Beta" (r.B) at index 1, the latter
// both current and selected. A row that changes nothing therefore ends in 2, 1, 1.
const std::vector<OpCase> Cases = {
    {"DeleteBelowTheRange", Nothing, [](TwoCaptions& r) { return Bool(r.c.DeleteShape(-1)); },
     "false", 2, 1, 1, Pic::Untouched},
    {"DeleteAtTheCount", Nothing, [](TwoCaptions& r) { return Bool(r.c.DeleteShape(2)); }, "false",
     2, 1, 1, Pic::Untouched},
    {"DeleteTheCurrentCaption", Nothing, [](TwoCaptions& r) { return Bool(r.c.DeleteShape(1)); },
     "true", 1, kNone, -1, Pic::Redrawn,
     [](TwoCaptions& r) { EXPECT_EQ(r.Shape(0)->Caption.str(), "Alpha"); }},
    {"DeleteAnotherCaptionMovesTheLaterOnesDown", Nothing,
     [](TwoCaptions& r) { return Bool(r.c.DeleteShape(0)); }, "true", 1, 0, 0, Pic::Redrawn,
     [](TwoCaptions& r) { EXPECT_EQ(r.Shape(0), r.B); }},
    {"DeleteTheOnlyCaption", [](TwoCaptions& r) { r.c.DeleteShape(1); },
     [](TwoCaptions& r) { return Bool(r.c.DeleteShape(0)); }, "true", 0, kNone, -1, Pic::Redrawn},
    {"DeleteSelectedWithNothingSelectedStillRepaints", Deselect,
     [](TwoCaptions& r) { return Bool(r.c.DeleteSelected()); }, "false", 2, 1, -1, Pic::Redrawn},
    {"DeleteSelectedAfterAPick",
     [](TwoCaptions& r) {
       // The click lands in "Alpha", whose box starts at (10,10), and moves the selection there;
       // the deletion then leaves r.B as the only caption.
       r.Down(20, 15);
       r.Up(20, 15);
     },
     [](TwoCaptions& r) { return Bool(r.c.DeleteSelected()); }, "true", 1, kNone, -1, Pic::Redrawn,
     [](TwoCaptions& r) { EXPECT_EQ(r.Shape(0), r.B); }},

    {"GetSelectedText", Nothing, [](TwoCaptions& r) { return r.c.GetSelectedText(); }, "Beta", 2, 1,
     1, Pic::Untouched},
    {"GetSelectedTextWithNothingSelected", Deselect,
     [](TwoCaptions& r) { return r.c.GetSelectedText(); }, "", 2, 1, -1, Pic::Untouched},
    {"GetShapeText", Nothing, [](TwoCaptions& r) { return r.c.GetShapeText(0); }, "Alpha", 2, 1, 1,
     Pic::Untouched},
    {"GetShapeTextBelowTheRange", Nothing, [](TwoCaptions& r) { return r.c.GetShapeText(-1); }, "",
     2, 1, 1, Pic::Untouched},
    {"GetShapeTextAtTheCount", Nothing, [](TwoCaptions& r) { return r.c.GetShapeText(2); }, "", 2,
     1, 1, Pic::Untouched},

    {"SetSelectedTextKeepsFiftyAndFitsTheOwnFont", Nothing,
     [](TwoCaptions& r) { return Bool(r.c.SetSelectedText(Sixty)); }, "true", 2, 1, 1, Pic::Redrawn,
     [](TwoCaptions& r) {
       EXPECT_EQ(r.c.GetSelectedText(), std::string(50, 'a'));
       EXPECT_EQ(r.B->Points, Box(r.B, *r.B->Font));
     }},
    {"SetSelectedTextWithNothingSelected", Deselect,
     [](TwoCaptions& r) { return Bool(r.c.SetSelectedText("New")); }, "false", 2, 1, -1,
     Pic::Untouched, [](TwoCaptions& r) { EXPECT_EQ(r.B->Caption.str(), "Beta"); }},
    {"SetShapeTextAtTheCount", Nothing,
     [](TwoCaptions& r) { return Bool(r.c.SetShapeText(2, "x")); }, "false", 2, 1, 1,
     Pic::Untouched},
    {"SetShapeTextBelowTheRange", Nothing,
     [](TwoCaptions& r) { return Bool(r.c.SetShapeText(-1, "x")); }, "false", 2, 1, 1,
     Pic::Untouched},
    // The canvas holds the font of the caption at index 0 (drawn last); the box of the caption at
    // index 1 is still measured in its own, smaller font.
    {"SetShapeTextFitsTheCaptionsOwnFont", Nothing,
     [](TwoCaptions& r) { return Bool(r.c.SetShapeText(1, "Beta, longer")); }, "true", 2, 1, 1,
     Pic::Redrawn,
     [](TwoCaptions& r) {
       EXPECT_EQ(r.B->Caption.str(), "Beta, longer");
       EXPECT_EQ(r.B->Points, Box(r.B, *r.B->Font));
       // If both fonts gave the same box, the check above could not tell which of them was used
       // for measuring.
       ASSERT_NE(r.B->Points, Box(r.B, *r.Shape(0)->Font)) << "the fonts must differ in size";
       // The pick area follows the box: just below it, inside the larger font's box, misses.
       const TPoint below = Point(101, r.B->GetPoint(1).Y);
       r.Deselect(), r.Down(below.X, below.Y), r.Up(below.X, below.Y);
       EXPECT_EQ(r.c.SelectedIndex(), -1);
       // The bottom edge does not belong to the box: a click at the second point's Y misses, one
       // pixel higher it picks the caption.
       r.Down(101, r.B->GetPoint(1).Y - 1), r.Up(101, r.B->GetPoint(1).Y - 1);
       EXPECT_EQ(r.c.SelectedIndex(), 1);
     }},
    {"SetShapeTextOnAnotherCaptionKeepsSelectionAndPlace", Nothing,
     [](TwoCaptions& r) { return Bool(r.c.SetShapeText(0, Sixty)); }, "true", 2, 1, 1, Pic::Redrawn,
     [](TwoCaptions& r) {
       EXPECT_EQ(r.c.GetShapeText(0), std::string(50, 'a'));
       EXPECT_EQ(r.Shape(0)->Points, Box(r.Shape(0), *r.Shape(0)->Font));
       EXPECT_EQ(r.Shape(0)->GetPoint(0), Point(10, 10));
     }},
    {"AnEmptyTextCannotBePickedByItsBody", Nothing,
     [](TwoCaptions& r) { return Bool(r.c.SetShapeText(0, "")); }, "true", 2, 1, 1, Pic::Redrawn,
     [](TwoCaptions& r) {
       // A text without width puts both points at X = 10, so the box has no column that a click
       // could hit, and the miss also clears the selection.
       EXPECT_EQ(r.Shape(0)->GetPoint(1).X, 10);
       r.Down(10, 12), r.Up(10, 12);
       EXPECT_EQ(r.c.SelectedIndex(), -1);
     }},
};

class CaptionOps : public TwoCaptions, public testing::WithParamInterface<OpCase> {};

TEST_P(CaptionOps, Operation) {
  const OpCase& k = GetParam();
  // Has to come before the black rectangle, since a preparation that deletes or clicks may repaint
  // and would wipe it out.
  k.before(*this);
  // Paint over the picture: a repaint shows as the scene coming back.
  TCanvas* canvas = image->Canvas();
  canvas->Pen()->SetMode(pmCopy);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBlack);
  canvas->Rectangle(0, 0, 200, 120);
  const QImage painted = Pixels();
  // Read after the preparation, which may change them with its clicks, so that only the operation
  // itself is held to leaving them alone.
  const TActionMode mode = c.ActionMode;
  const TPoint start = c.StartPoint, current = c.CurrentPoint;

  EXPECT_EQ(k.op(*this), k.result);
  EXPECT_EQ(c.ShapeCount(), k.count);
  EXPECT_EQ(CurrentIndex(), k.currentIndex);
  EXPECT_EQ(c.SelectedIndex(), k.selected);
  EXPECT_EQ(c.ActionMode, mode);
  EXPECT_EQ(c.StartPoint, start);
  EXPECT_EQ(c.CurrentPoint, current);
  // The reference scene is built from the component as it is after the operation, so a repaint
  // that still showed a deleted caption or an old text would fail.
  EXPECT_TRUE(SameImage(Pixels(), k.pic == Pic::Redrawn ? RefScene(Snapshot(), c) : painted));
  if (k.check) k.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Host, CaptionOps, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<OpCase>& info) {
                           // GoogleTest makes this part of the test's name, so the names in the
                           // table have to be unique and consist of letters, digits and
                           // underscores.
                           return std::string(info.param.name);
                         });
} // namespace
