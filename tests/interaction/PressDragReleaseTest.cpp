// Placing a caption and moving a caption with real mouse input on the image's widget: after each
// event the whole picture must be what the reference painter draws, and the host's own handler
// on the image must have run after the component, with the event's own arguments.
#include "ErrorLog.h"
#include "ImageCompare.h"
#include "PlacedCaption.h"
#include "ReferencePainter.h"
#include "Stage.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The picture is taken by value, so the caller's base image stays unchanged for later steps. Only
// the outlines that should still be visible belong in the list, as a rectangle given twice would
// cancel itself.
QImage WithOutlines(QImage picture, std::initializer_list<std::pair<TPoint, TPoint>> rects) {
  for (const auto& [a, b] : rects)
    XorOutline(picture, a, b, 1);
  return picture;
}

// Each step sends one mouse event and then calls Check, which compares the canvas and the single
// recorded host call and clears the records for the next step. Events sent without a Check, such
// as a preparing click, need a Forget before the next one, or the count of one call fails.
class PressDragRelease : public testing::Test {
protected:
  TStage stage{true};
  // Refers into stage, so it has to be declared after it.
  TTestScribolant& c = *stage.Component;
  QWidget* W() { return stage.Widget(); }

  // After one mouse event: the picture, and the one host call it caused, made with `want`'s
  // arguments while the picture already was `expected`.
  void Check(const char* step, const QImage& expected, const TMouseCall& want) {
    SCOPED_TRACE(step);
    EXPECT_TRUE(SameImage(stage.Canvas(), expected));
    // The counts are asserted because front() on an empty list is undefined. A failure leaves
    // Check before Forget, so the next step may then fail on leftover records too.
    ASSERT_EQ(stage.Host.calls.size(), 1u);
    ASSERT_EQ(stage.CanvasSeen.size(), 1u);
    const TMouseCall& got = stage.Host.calls.front();
    EXPECT_EQ(got, want) << "host got " << got.kind << " at (" << got.x << "," << got.y << ")";
    EXPECT_TRUE(SameImage(stage.CanvasSeen.front(), expected))
        << "the host's handler ran before the component had finished drawing";
    EXPECT_TRUE(ReportedErrors().empty());
    Forget();
  }
  void Forget() {
    stage.Host.calls.clear();
    stage.CanvasSeen.clear();
  }
  TMouseCall Down(int x, int y) { return {"down", stage.Image.get(), mbLeft, {ssLeft}, x, y}; }
  // A move with the left button held: QTest sends it as a move event carrying the held button.
  TMouseCall Move(int x, int y) {
    return {"move", stage.Image.get(), std::nullopt, {ssLeft}, x, y};
  }
  // The released button is still named as the event's button but is no longer among the held ones,
  // unlike in Down.
  TMouseCall Up(int x, int y) { return {"up", stage.Image.get(), mbLeft, {}, x, y}; }
};

TEST_F(PressDragRelease, PlacingACaption) {
  TFont font;
  font.SetName("DejaVu Sans");
  font.SetSize(12);
  font.SetColor(clYellow);
  c.SetFont(&font);
  c.SetShadow(true);
  c.SetShapeTool(SpText);
  c.SetText("Alpha");
  // Caption A, placed by a click, is selected and current.
  QTest::mouseClick(W(), Qt::LeftButton, {}, QPoint(150, 120));
  // Only the shadow is switched on in this test, so the two colours must equal those the component
  // already has.
  const TRefSettings settings{true, clBlack, clGray};
  const int h = RefTextHeight(font);
  TRefCaption a{Point(150, 120), Point(150 + RefTextWidth(font, "Alpha"), 120 + h), "Alpha", font,
                true};
  ASSERT_EQ(c.ShapeCount(), 1);
  TMyShape* shapeA = c.Shapes[0].get();
  ASSERT_EQ(c.CurrentShape, shapeA);
  EXPECT_EQ(shapeA->Points, (std::vector<TPoint>{a.P0, a.P1}));
  // The new text is meant for the next caption: the picture expected below still shows A with
  // "Alpha" and its old box.
  c.SetText("Scribolant");
  EXPECT_TRUE(SameImage(stage.Canvas(), RenderPicture(stage.Picture, {a}, settings)));
  // The click above reached the host as a press and a release, which must not count towards the
  // next step.
  Forget();

  QTest::mousePress(W(), Qt::LeftButton, {}, QPoint(40, 30));
  a.Selected = false; // Deselect(A): its handles are erased
  const QImage base = RenderPicture(stage.Picture, {a}, settings);
  Check("press (40,30)", base, Down(40, 30));
  EXPECT_EQ(c.StartPoint, Point(40, 30));
  EXPECT_EQ(c.CurrentPoint, Point(40, 30));
  EXPECT_EQ(c.PressState, 9);
  EXPECT_EQ(c.ShapeCount(), 1) << "the new caption joins the list only at the release";
  ASSERT_NE(c.CurrentShape, nullptr);
  EXPECT_NE(c.CurrentShape, shapeA);
  EXPECT_FALSE(shapeA->Selected);

  QTest::mouseMove(W(), QPoint(60, 42));
  Check("move (60,42)", WithOutlines(base, {{Point(40, 30), Point(60, 42)}}), Move(60, 42));
  EXPECT_EQ(stage.Label->Caption(), "(60,42)");
  EXPECT_EQ(c.CurrentPoint, Point(60, 42));

  QTest::mouseMove(W(), QPoint(75, 50));
  // One rectangle only: the outline to (60,42) has been removed by drawing it a second time.
  Check("move (75,50)", WithOutlines(base, {{Point(40, 30), Point(75, 50)}}), Move(75, 50));
  EXPECT_EQ(stage.Label->Caption(), "(75,50)");

  QTest::mouseRelease(W(), Qt::LeftButton, {}, QPoint(78, 51));
  // The box comes from the size of the text, not from the drag. The release at (78,51) affects
  // neither corner, and CurrentPoint ends at the box's second corner.
  const TRefCaption n{Point(40, 30), Point(40 + RefTextWidth(font, "Scribolant"), 30 + h),
                      "Scribolant", font, true};
  Check("release (78,51)", RenderPicture(stage.Picture, {a, n}, settings), Up(78, 51));
  ASSERT_EQ(c.ShapeCount(), 2);
  EXPECT_EQ(c.Shapes[0].get(), shapeA);
  EXPECT_EQ(c.CurrentShape, c.Shapes[1].get());
  EXPECT_EQ(c.Shapes[1]->Points, (std::vector<TPoint>{n.P0, n.P1}));
  EXPECT_EQ(c.Shapes[1]->Caption.str(), "Scribolant");
  EXPECT_EQ(c.CurrentPoint, n.P1);
  EXPECT_EQ(c.PressState, 0);
  // The text tool stays active after a placement, so another press would place another caption.
  EXPECT_EQ(c.ActionMode, amCreate);
  EXPECT_EQ(c.SelectedIndex(), 1);
  EXPECT_EQ(stage.Label->Caption(), "(75,50)") << "only moves write the label";
  EXPECT_TRUE(SameImage(c.GetTImage()->Pixels(), stage.Picture));
}

// Two captions with boxes that do not overlap are added directly, B being selected and current.
// Pressing on A must hand both roles over and start a move.
TEST_F(PressDragRelease, MovingACaption) {
  c.SetShapeTool(SpSelecting);
  TFont fontA, fontB;
  fontA.SetName("DejaVu Serif");
  fontA.SetSize(11);
  fontA.SetColor(clWhite);
  fontB.SetSize(10);
  fontB.SetStyle({fsBold});
  fontB.SetColor(clNavy);
  TRefCaption a{Point(10, 10), Point(70, 26), "Caption A", fontA, false};
  TRefCaption b{Point(100, 60), Point(150, 76), "Caption B", fontB, true};
  c.AppendShape(PlacedCaption(c.ImageCanvas, "Caption A", a.P0, a.P1, &fontA, c.Pen()));
  c.AppendShape(PlacedCaption(c.ImageCanvas, "Caption B", b.P0, b.P1, &fontB, c.Pen()));
  TMyShape* shapeA = c.Shapes[0].get();
  TMyShape* shapeB = c.Shapes[1].get();
  shapeB->Select();
  // Being selected and being current are separate states, so both are set by hand before the
  // repaint.
  c.CurrentShape = shapeB;
  c.RedrawAll();
  const TRefSettings settings;
  EXPECT_TRUE(SameImage(stage.Canvas(), RenderPicture(stage.Picture, {a, b}, settings)));

  // The point lies inside A's box, x 10 to 70 and y 10 to 26, and far from the handles of the
  // selected B, so the press starts a move and not a resize.
  QTest::mousePress(W(), Qt::LeftButton, {}, QPoint(20, 15));
  a.Selected = true;
  b.Selected = false;
  const QImage base = RenderPicture(stage.Picture, {a, b}, settings);
  Check("press (20,15)", base, Down(20, 15));
  EXPECT_EQ(c.ActionMode, amMove);
  EXPECT_EQ(c.PressState, 9);
  EXPECT_EQ(c.CurrentShape, shapeA);
  EXPECT_TRUE(shapeA->Selected);
  EXPECT_FALSE(shapeB->Selected);

  // The press draws no outline, so the first move's erasing pass draws one at the unmoved box
  // instead. It stays visible through the drag and is expected at each move.
  const std::pair<TPoint, TPoint> standing{Point(10, 10), Point(70, 26)};
  QTest::mouseMove(W(), QPoint(25, 20));
  // The offset is measured from the press: (25,20) less (20,15) is (5,5), which takes (10,10) to
  // (15,15) and (70,26) to (75,31).
  Check("move (25,20)", WithOutlines(base, {standing, {Point(15, 15), Point(75, 31)}}),
        Move(25, 20));
  EXPECT_EQ(stage.Label->Caption(), "(25,20)");

  QTest::mouseMove(W(), QPoint(35, 30));
  Check("move (35,30)", WithOutlines(base, {standing, {Point(25, 25), Point(85, 41)}}),
        Move(35, 30));
  EXPECT_EQ(stage.Label->Caption(), "(35,30)");

  QTest::mouseRelease(W(), Qt::LeftButton, {}, QPoint(35, 30));
  // The whole drag from (20,15) to (35,30) shifts both corners by 15 each way. The release
  // repaints, so neither outline remains in the expected picture.
  a.P0 = Point(25, 25);
  a.P1 = Point(85, 41);
  Check("release (35,30)", RenderPicture(stage.Picture, {a, b}, settings), Up(35, 30));
  EXPECT_EQ(shapeA->Points, (std::vector<TPoint>{a.P0, a.P1}));
  EXPECT_EQ(shapeB->Points, (std::vector<TPoint>{b.P0, b.P1}));
  EXPECT_EQ(c.ActionMode, amSelect);
  EXPECT_EQ(c.PressState, 0);
  EXPECT_EQ(c.SelectedIndex(), 0);
  // Moving the caption changes the canvas only; the picture kept by the component is still the one
  // it was given.
  EXPECT_TRUE(SameImage(c.GetTImage()->Pixels(), stage.Picture));
}

} // namespace
