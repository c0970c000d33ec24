// The text caption: hit tests, handle corners, drawing with and without shadow, outlines.
#include "TestKit.h"

#include <vector>

namespace {
class TextObjectTest : public SettingsReset {
protected:
  void SetUp() override {
    SettingsReset::SetUp();
    image = MakeImage(120, 80);
  }
  // A caption with the given box, drawing on the image.
  std::unique_ptr<TMyText> Caption(TPoint p0, TPoint p1, const std::string& text = "Ab") {
    // The caption draws on a canvas that belongs to the fixture's image, so it must not outlive
    // the image. Captions local to a test satisfy this.
    return PlacedCaption(image->Canvas(), text, p0, p1);
  }
  QImage Pixels() { return PictureOf(image.get()); }
  std::unique_ptr<TImage> image;
};

struct HitCase {
  TPoint p;
  bool inside;
};

TEST_F(TextObjectTest, HitTestIsTheBoxWithoutItsRightAndBottomEdge) {
  const std::vector<HitCase> cases = {
      {{10, 10}, true},  {{49, 24}, true}, {{30, 18}, true}, {{50, 20}, false},
      {{30, 25}, false}, {{9, 15}, false}, {{30, 9}, false},
  };
  // One caption serves the whole table, so Selected has to follow each answer in both directions:
  // a miss after a hit must clear it. The box is half-open, so x = 49 hits and x = 50 misses.
  auto t = Caption(Point(10, 10), Point(50, 25));
  for (const auto& c : cases) {
    EXPECT_EQ(t->HitTest(c.p), c.inside) << c.p.X << "," << c.p.Y;
    EXPECT_EQ(t->Selected, c.inside) << c.p.X << "," << c.p.Y;
  }
  // An empty box holds no point.
  auto flat = Caption(Point(10, 10), Point(10, 10));
  EXPECT_FALSE(flat->HitTest(Point(10, 10)));
}

TEST_F(TextObjectTest, HitTestDrawsHandlesOnlyWhenTheSelectionChanges) {
  auto t = Caption(Point(10, 10), Point(50, 25));
  const QImage plain = Pixels();
  QImage withHandles = plain.copy();
  // The handles are inverted pixels, so drawing them twice restores the picture. That is why one
  // missed or extra drawing in the steps below would show.
  NotXorHandles(withHandles, Point(10, 10), Point(50, 25), HotColor);

  EXPECT_FALSE(t->HitTest(Point(90, 70))); // miss while unselected: nothing drawn
  EXPECT_TRUE(SameImage(Pixels(), plain));
  EXPECT_TRUE(t->HitTest(Point(20, 20))); // hit: selected, handles drawn
  EXPECT_TRUE(SameImage(Pixels(), withHandles));
  EXPECT_TRUE(t->HitTest(Point(30, 15))); // hit while selected: nothing more
  EXPECT_TRUE(SameImage(Pixels(), withHandles));
  EXPECT_FALSE(t->HitTest(Point(90, 70))); // miss: deselected, handles erased
  EXPECT_TRUE(SameImage(Pixels(), plain));
}

struct CornerCase {
  TPoint p0, p1, at;
  int corner;
};

TEST_F(TextObjectTest, HandleAtAnswersTheHighestCornerWhoseSquareHoldsThePoint) {
  // Corners count from 1 at the first point through top right and the second point to 4 at bottom
  // left. Each square runs from 4 below its corner to 3 above, so around 10 it holds 6 to 13 and
  // 14 is out. In the narrow box (12,10) lies in squares 1 and 2, and the answer is 2.
  const std::vector<CornerCase> cases = {
      {{10, 10}, {50, 25}, {10, 10}, 1},
      {{10, 10}, {50, 25}, {6, 6}, 1},
      {{10, 10}, {50, 25}, {13, 13}, 1},
      {{10, 10}, {50, 25}, {14, 10}, -1},
      {{10, 10}, {50, 25}, {50, 10}, 2},
      {{10, 10}, {50, 25}, {50, 25}, 3},
      {{10, 10}, {50, 25}, {46, 21}, 3},
      {{10, 10}, {50, 25}, {54, 25}, -1},
      {{10, 10}, {50, 25}, {10, 25}, 4},
      {{10, 10}, {50, 25}, {30, 18}, -1},
      // Squares overlap on a narrow box: the later corner wins.
      {{10, 10}, {14, 30}, {12, 10}, 2},
      {{10, 10}, {14, 30}, {8, 10}, 1},
      {{10, 10}, {14, 30}, {12, 30}, 4},
      {{10, 10}, {14, 30}, {16, 30}, 3},
      {{10, 10}, {14, 12}, {11, 11}, 4},
  };
  for (const auto& c : cases) {
    auto t = Caption(c.p0, c.p1);
    EXPECT_EQ(t->HandleAt(c.at), c.corner) << c.at.X << "," << c.at.Y;
    // The answer is stored in HitCorner even when it is -1, so a miss clears an earlier corner.
    // The lookup neither needs nor changes the selection.
    EXPECT_EQ(t->HitCorner, c.corner);
    EXPECT_FALSE(t->Selected);
  }
  // A box of no size: every point of its one square is corner 4.
  auto dot = Caption(Point(20, 20), Point(20, 20));
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 30; ++x) {
      // The four squares coincide, each holding 20 - 4 = 16 up to 23.
      const bool inSquare = x >= 16 && x < 24 && y >= 16 && y < 24;
      ASSERT_EQ(dot->HandleAt(Point(x, y)), inSquare ? 4 : -1) << x << "," << y;
    }
}

TEST_F(TextObjectTest, HandleHitSquaresAreExactlyTheDrawnHandles) {
  auto t = Caption(Point(20, 15), Point(80, 50));
  const QImage before = Pixels();
  t->DrawHandles();
  const QImage after = Pixels();
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      // Comparing pixels works because not-xor with a colour other than white changes each pixel
      // it touches, and because this box is large enough to keep the four squares apart; a pixel
      // inverted twice would look undrawn.
      const bool drawn = after.pixel(x, y) != before.pixel(x, y);
      ASSERT_EQ(drawn, t->HandleAt(Point(x, y)) != -1) << x << "," << y;
    }
}

TEST_F(TextObjectTest, HandlesAndOutlinesEraseThemselves) {
  const QImage before = Pixels();
  struct Shape {
    TPoint p0, p1;
    int penWidth;
  };
  // Small boxes make the four squares overlap; width 3 makes thick outlines.
  for (const Shape& s : std::vector<Shape>{{{10, 10}, {60, 40}, 1},
                                           {{30, 30}, {33, 35}, 1},
                                           {{30, 30}, {30, 30}, 3},
                                           {{70, 50}, {20, 10}, 3}}) {
    auto t = Caption(s.p0, s.p1);
    t->Pen->SetWidth(s.penWidth);
    t->DrawHandles();
    // Where squares overlap, one call inverts a pixel several times. The second call doubles that
    // number, so it is even and the pixel returns to its old value.
    t->DrawHandles();
    EXPECT_TRUE(SameImage(Pixels(), before)) << "handles " << s.p0.X << "," << s.p0.Y;
    t->DrawCreateOutline(s.p1, s.p0);
    t->DrawCreateOutline(s.p1, s.p0);
    // The offset is (-5,9) - (3,3) = (-8,6). The caption's points stay unchanged, so the second
    // call hits the same pixels.
    t->DrawMoveOutline(Point(3, 3), Point(-5, 9));
    t->DrawMoveOutline(Point(3, 3), Point(-5, 9));
    EXPECT_TRUE(SameImage(Pixels(), before)) << "outlines " << s.p0.X << "," << s.p0.Y;
  }
}

TEST_F(TextObjectTest, OutlinesAreRedXorFramesOfThePenWidth) {
  auto t = Caption(Point(10, 10), Point(50, 25));
  t->Pen->SetWidth(2);
  t->Pen->SetColor(clBlue); // the outline is red whatever the pen's colour
  // This picture collects the outlines of the steps below, as the caption's image does; none is
  // erased in between.
  QImage expected = Pixels();

  t->DrawCreateOutline(Point(70, 60), Point(30, 5)); // corners as given, not normalised
  XorOutline(expected, Point(70, 60), Point(30, 5), 2);
  EXPECT_TRUE(SameImage(Pixels(), expected));

  t->DrawMoveOutline(Point(20, 15), Point(20, 15)); // where it stands
  XorOutline(expected, Point(10, 10), Point(50, 25), 2);
  EXPECT_TRUE(SameImage(Pixels(), expected));

  // The offset is (35,45) - (20,15), so (10,10) goes to (25,40) and (50,25) to (65,55). It is
  // measured from the caption's own box, not from the outline drawn before.
  t->DrawMoveOutline(Point(20, 15), Point(35, 45)); // moved by (15, 30)
  XorOutline(expected, Point(25, 40), Point(65, 55), 2);
  EXPECT_TRUE(SameImage(Pixels(), expected));

  t->DrawCreateOutline(Point(40, 40), Point(40, 40)); // degenerate: nothing
  t->DrawResizeOutline(Point(20, 15), Point(35, 45)); // a caption has no resize outline
  t->EndResize(Point(20, 15), Point(35, 45));
  EXPECT_TRUE(SameImage(Pixels(), expected));
  EXPECT_EQ(t->Points, (std::vector<TPoint>{{10, 10}, {50, 25}}));
}

TEST_F(TextObjectTest, DrawWritesShadowThenTextThenHandles) {
  const TFont font = MakeFont(-19, clYellow);
  const QImage plain = Pixels();
  struct DrawCase {
    bool shadow, selected;
  };
  for (const DrawCase c : {DrawCase{false, false}, DrawCase{true, false}, DrawCase{true, true},
                           DrawCase{false, true}}) {
    // Each combination starts from the bare picture again, since what the previous one drew stays
    // on the bitmap.
    image->Picture()->Bitmap()->Pixels() = plain.copy();
    ShadowOn = c.shadow;
    ShadowColor = clNavy;
    HotColor = clFuchsia;
    auto t = Caption(Point(12, 20), Point(70, 42), "Sc\xE9ne");
    t->Font->Assign(font);
    t->Selected = c.selected;
    t->Draw();

    QImage expected = plain.copy();
    // The shadow is painted first, one pixel right of and below the text at (12,20), so the text
    // covers it where they overlap. With the order reversed the shadow would hide parts of the
    // text.
    if (c.shadow) PaintText(expected, font, clNavy, 13, 21, "Sc\xE9ne");
    PaintText(expected, font, clYellow, 12, 20, "Sc\xE9ne");
    if (c.selected) NotXorHandles(expected, Point(12, 20), Point(70, 42), clFuchsia);
    EXPECT_TRUE(SameImage(Pixels(), expected))
        << "shadow " << c.shadow << " selected " << c.selected;
    // The shadow is drawn in another colour, which must not remain in the caption's own font.
    EXPECT_EQ(t->Font->Color(), clYellow);
  }
}

TEST_F(TextObjectTest, ATextWithMissingPointsReadsThemAsOrigin) {
  // No points are added, so both corners read as (0,0). The box is then empty and no point hits
  // it, while the four handle squares coincide around the origin and the highest corner, 4, wins.
  TMyText t;
  t.Canvas = image->Canvas();
  EXPECT_FALSE(t.HitTest(Point(0, 0)));
  EXPECT_EQ(t.HandleAt(Point(0, 0)), 4);
  EXPECT_EQ(t.Corners(), (std::array<TPoint, 4>{}));
}
} // namespace
