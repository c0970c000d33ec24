// The shape base: points, rectangles, selection and the four canvas set-ups.
#include "TestKit.h"

#include <climits>
#include <vector>

namespace {
// The canvas tests assign HotColor and ShadowColor, which are process-wide, so the reset before
// and after each test keeps one test's colours out of the next.
class ShapeTest : public SettingsReset {};

TEST_F(ShapeTest, NewShapeHasNoPointsNoSelectionAndASurfacelessCanvas) {
  TMyShape s;
  EXPECT_EQ(s.PointCount(), 0);
  EXPECT_EQ(s.GetPoint(0), Point(0, 0));
  EXPECT_FALSE(s.Selected);
  EXPECT_EQ(s.HitCorner, 0);
  EXPECT_EQ(s.HandleSize, 4);
  EXPECT_TRUE(s.Caption.empty());
  ASSERT_NE(s.Canvas, nullptr);
  EXPECT_FALSE(s.Canvas->HasSurface());
  // Drawing before the owner gives it a canvas changes nothing and does not fail.
  s.UseHandlePen();
  s.DrawHandle(Point(5, 5));
}

TEST_F(ShapeTest, PointsGrowAtTheEndAndReadZeroOutsideTheList) {
  TMyShape s;
  s.AddPoint(Point(-7, 12));
  s.AddPoint(Point(3, 4));
  EXPECT_EQ(s.PointCount(), 2);
  EXPECT_EQ(s.GetPoint(0), Point(-7, 12));
  EXPECT_EQ(s.GetPoint(s.PointCount() - 1), Point(3, 4));
  EXPECT_EQ(s.GetPoint(-1), Point(0, 0));
  // PointCount() is one past the last index, so this read and the one at -1 probe both ends of the
  // valid range 0 to 1.
  EXPECT_EQ(s.GetPoint(s.PointCount()), Point(0, 0));
  s.OffsetPoint(1, 10, -10);
  EXPECT_EQ(s.GetPoint(1), Point(13, -6));
  int dx = 0, dy = 0;
  // The delta is the second point minus the first, written to the two out parameters: 8 - 3 = 5
  // and 2 - 4 = -2.
  s.PointDelta(Point(3, 4), Point(8, 2), dx, dy);
  EXPECT_EQ(dx, 5);
  EXPECT_EQ(dy, -2);
}

TEST_F(ShapeTest, CaptionKeepsItsFirstFiftyCharacters) {
  TMyShape s;
  s.Caption = std::string(60, 'x') + "tail";
  EXPECT_EQ(s.Caption.str(), std::string(50, 'x'));
}

// p and q are opposite corners in any order. The rectangles list left, top, right, bottom, so
// corners (10,20) and (5,30) give {5,20,10,30}, and inflating by 2 gives {3,18,12,32}.
struct RectCase {
  TPoint p, q;
  int inflate;
  TRect rectOf, inflated;
};

TEST_F(ShapeTest, RectOfAndInflatedRect) {
  const std::vector<RectCase> cases = {
      {{10, 20}, {5, 30}, 0, {5, 20, 10, 30}, {5, 20, 10, 30}},
      {{10, 20}, {5, 30}, 2, {5, 20, 10, 30}, {3, 18, 12, 32}},
      {{7, 9}, {7, 9}, 4, {7, 9, 7, 9}, {3, 5, 11, 13}},
      {{-3, -4}, {-8, 2}, 1, {-8, -4, -3, 2}, {-9, -5, -2, 3}},
      // Growing beyond the integer range fails: the rectangle comes back unchanged.
      {{INT_MAX - 1, 0},
       {INT_MAX, 1},
       4,
       {INT_MAX - 1, 0, INT_MAX, 1},
       {INT_MAX - 1, 0, INT_MAX, 1}},
  };
  TMyShape s;
  for (const auto& c : cases) {
    const TRect r = s.RectOf(c.p, c.q);
    EXPECT_EQ(r, c.rectOf) << c.p.X << "," << c.p.Y << " " << c.q.X << "," << c.q.Y;
    // In the overflow row only the right side, INT_MAX + 4, would not fit, yet no side changes:
    // the inflation is done whole or not at all.
    EXPECT_EQ(s.InflatedRect(r, c.inflate), c.inflated) << "by " << c.inflate;
    EXPECT_EQ(r, c.rectOf); // the argument is never modified
  }
}

// Both points of the move matter only through their difference: from (0,0) to (5,-2) takes (30,40)
// to (35,38). A move of a shape without points is valid and leaves the list empty.
struct MoveCase {
  std::vector<TPoint> points;
  TPoint from, to;
  std::vector<TPoint> expected;
};

TEST_F(ShapeTest, EndMoveShiftsEveryPointByTheDifference) {
  const std::vector<MoveCase> cases = {
      {{{1, 2}, {30, 40}}, {3, 4}, {3, 4}, {{1, 2}, {30, 40}}},
      {{{1, 2}, {30, 40}, {-5, 0}}, {0, 0}, {5, -2}, {{6, 0}, {35, 38}, {0, -2}}},
      {{}, {0, 0}, {9, 9}, {}},
  };
  for (const auto& c : cases) {
    // EndMove changes the points in place, so each case needs a shape of its own.
    TMyShape s;
    for (TPoint p : c.points)
      s.AddPoint(p);
    s.EndMove(c.from, c.to);
    EXPECT_EQ(s.Points, c.expected);
  }
}

// Counts DrawHandles and records the selection at each call.
class CountingShape : public TMyShape {
public:
  void DrawHandles() override { seen.push_back(Selected); }
  std::vector<bool> seen;
};

// Handles are inverted onto the picture, so a repeated call would erase handles that should stay.
// This is why a second Select or Deselect must not reach DrawHandles.
TEST_F(ShapeTest, SelectAndDeselectDrawHandlesOnlyOnAChange) {
  CountingShape s;
  s.Deselect();
  EXPECT_TRUE(s.seen.empty());
  s.Select();
  s.Select();
  EXPECT_EQ(s.seen, std::vector<bool>{true});
  s.Deselect();
  s.Deselect();
  EXPECT_EQ(s.seen, (std::vector<bool>{true, false})); // the flag is changed before drawing
  EXPECT_FALSE(s.Selected);
}

TEST_F(ShapeTest, BaseOperationsAnswerNothingAndDrawNothing) {
  auto image = MakeImage(60, 40);
  const QImage before = PictureOf(image.get());
  TMyShape s;
  // A real canvas is attached so that anything a base operation drew would show up in the pixel
  // comparison at the end.
  s.Canvas = image->Canvas();
  s.AddPoint(Point(5, 5));
  s.AddPoint(Point(30, 20));
  // A value HandleAt does not answer here. It must survive the call: the base class answers -1
  // without writing HitCorner, whereas the text caption stores its answer there.
  s.HitCorner = 7;
  EXPECT_EQ(s.HandleAt(Point(5, 5)), -1);
  EXPECT_EQ(s.HitCorner, 7);
  s.Selected = true;
  // The point lies inside the box spanned by (5,5) and (30,20), so a test by box would hit. The
  // base answers false and also leaves the selection as it was.
  EXPECT_FALSE(s.HitTest(Point(10, 10)));
  EXPECT_TRUE(s.Selected);
  s.DrawHandles();
  s.Draw();
  s.DrawCreateOutline(Point(1, 1), Point(50, 30));
  s.DrawMoveOutline(Point(1, 1), Point(5, 5));
  s.DrawResizeOutline(Point(1, 1), Point(5, 5));
  s.EndResize(Point(1, 1), Point(5, 5));
  EXPECT_EQ(s.Points, (std::vector<TPoint>{{5, 5}, {30, 20}}));
  EXPECT_TRUE(SameImage(PictureOf(image.get()), before));
}

TEST_F(ShapeTest, DrawHandleCoversTheSquareAroundThePoint) {
  auto image = MakeImage(40, 40);
  QImage expected = PictureOf(image.get());
  TMyShape s;
  s.Canvas = image->Canvas();
  // The colour has to be set before UseHandlePen, which writes it to the canvas's pen and brush.
  HotColor = clAqua;
  s.UseHandlePen();
  s.DrawHandle(Point(20, 15));
  NotXorHandle(expected, Point(20, 15), clAqua);
  EXPECT_TRUE(SameImage(PictureOf(image.get()), expected));
}

// Every canvas attribute, to see which ones a set-up overwrites.
struct CanvasState {
  TColor penColor;
  TPenStyle penStyle;
  int penWidth;
  TPenMode penMode;
  TColor brushColor;
  TBrushStyle brushStyle;
  std::string fontName;
  int fontHeight;
  TColor fontColor;
  // The defaulted comparison covers each field, so a single check notices an attribute that a
  // set-up should have left alone.
  friend bool operator==(const CanvasState&, const CanvasState&) = default;
};

// The values are matched to the fields by position, so this list must keep the declaration order
// of CanvasState.
CanvasState Read(TCanvas& c) {
  return {c.Pen()->Color(), c.Pen()->Style(),   c.Pen()->Width(),
          c.Pen()->Mode(),  c.Brush()->Color(), c.Brush()->Style(),
          c.Font()->Name(), c.Font()->Height(), c.Font()->Color()};
}

struct SetupCase {
  const char* name;
  // A pointer to member lets one loop run the four set-ups, and lets the loop recognise the two
  // that need a different starting value.
  void (TMyShape::*setup)();
  CanvasState expected;
};

TEST_F(ShapeTest, EachCanvasSetUpOverwritesOnlyWhatItNeeds) {
  HotColor = clLime;
  ShadowColor = clNavy;
  // Before each set-up the canvas holds values that none of them writes.
  const CanvasState start{clPurple, psDot,          5,   pmCopy, clTeal,
                          bsSolid,  "DejaVu Serif", -30, clOlive};
  const std::vector<SetupCase> cases = {
      {"outline",
       &TMyShape::UseOutlinePen,
       {clRed, psSolid, 3, pmXor, clTeal, bsClear, "DejaVu Serif", -30, clOlive}},
      {"text",
       &TMyShape::UseTextPen,
       {clMaroon, psDash, 3, pmCopy, clTeal, bsClear, "DejaVu Sans Mono", -17, clYellow}},
      {"handle",
       &TMyShape::UseHandlePen,
       {clLime, psSolid, 3, pmNotXor, clLime, bsSolid, "DejaVu Serif", -30, clOlive}},
      {"shadow",
       &TMyShape::UseShadowPen,
       {clPurple, psDash, 3, pmCopy, clTeal, bsClear, "DejaVu Sans Mono", -17, clNavy}},
  };
  for (const auto& c : cases) {
    TCanvas canvas;
    canvas.Pen()->SetColor(start.penColor);
    canvas.Pen()->SetStyle(start.penStyle);
    canvas.Pen()->SetWidth(start.penWidth);
    // The text set-up is expected to end in pmCopy, which is also the usual start value. Starting
    // from pmXor proves that the mode is really written.
    canvas.Pen()->SetMode(c.setup == &TMyShape::UseTextPen ? pmXor : start.penMode);
    canvas.Brush()->SetColor(start.brushColor);
    // The same reason as for the mode: the handle set-up must end in bsSolid, so it starts from
    // bsClear.
    canvas.Brush()->SetStyle(c.setup == &TMyShape::UseHandlePen ? bsClear : start.brushStyle);
    const TFont startFont = MakeFont(start.fontHeight, start.fontColor, start.fontName);
    canvas.SetFont(&startFont);

    // Declared after the canvas it points to, so it is destroyed first.
    TMyShape s;
    s.Canvas = &canvas;
    s.Pen->SetColor(clMaroon);
    s.Pen->SetStyle(psDash);
    s.Pen->SetWidth(3);
    s.Pen->SetMode(pmNotXor); // never copied
    // Differs from the canvas's starting font in name, height and colour, so a copied attribute
    // cannot be mistaken for an untouched one.
    const TFont own = MakeFont(-17, clYellow, "DejaVu Sans Mono");
    s.Font->Assign(own);
    (s.*c.setup)();
    EXPECT_EQ(Read(canvas), c.expected) << c.name;
    EXPECT_EQ(s.Font->Color(), clYellow) << c.name << ": the shape's own font is not changed";
  }
}
} // namespace
