// Restyling a caption: each attribute of its font changed, its box measured again in the new
// font, the picture against an independent rendering, and the undo and redo of each; what is
// refused changes nothing.
#include "TestKit.h"

#include <functional>

namespace {

class Restyle : public TwoCaptions {
public:
  void SetUp() override {
    TwoCaptions::SetUp();
    // Set after the base fixture has appended its captions, so the count starts at 0 for the
    // test's own changes.
    c.SetOnChange(TNotifyEvent([this](TObject*) { ++changes; }));
  }
  // The fixture's picture as the reference painter draws it: A, then B in the given font and box.
  QImage Expected(const TFont& fontB, TPoint b1, bool selected = true) {
    // Only A's box is read from the component. Its text, font and missing selection are written
    // out, so a restyle of B that also touched A's font would show in the picture.
    const TMyShape* a = Shape(0);
    std::vector<TRefCaption> captions = {
        {a->GetPoint(0), a->GetPoint(1), "Alpha", MakeFont(-14, clYellow), false},
        {Point(100, 60), b1, "Beta", fontB, selected}};
    return RenderPicture(Snapshot(), captions, {ShadowOn, ShadowColor, HotColor});
  }
  int changes = 0;
};

struct RestyleCase {
  const char* name;
  std::function<void(TFont&)> change;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const RestyleCase& k, std::ostream* os) {
  *os << k.name;
}

const std::vector<RestyleCase> Restyles = {
    {"Face", [](TFont& f) { f.SetName("DejaVu Serif"); }},
    {"Size", [](TFont& f) { f.SetSize(24); }},
    {"Colour", [](TFont& f) { f.SetColor(clRed); }},
    {"Bold", [](TFont& f) { f.SetStyle({fsBold}); }},
    {"BoldItalic",
     [](TFont& f) {
       f.SetStyle({fsBold, fsItalic});
     }},
};

class Restyles_ : public Restyle, public testing::WithParamInterface<RestyleCase> {};

TEST_P(Restyles_, TheCaptionTakesTheFontIsMeasuredAgainAndTheChangeIsUndoable) {
  // A copy, because the restyle changes the font that B holds.
  const TFont old = *B->Font;
  TFont font = old;
  GetParam().change(font);
  const QImage before = Pixels();
  // The fixture gave B the box (100, 60) to (150, 76) by hand, not by measuring. Undo therefore
  // has to bring back the recorded points; measuring again in the old font need not give them.
  const std::vector<TPoint> pointsBefore = B->Points;

  ASSERT_TRUE(c.SetSelectedFont(&font));
  EXPECT_EQ(changes, 1);
  const TFont* now = c.GetShapeFont(1);
  ASSERT_EQ(now, B->Font.get()) << "the caption's own font";
  EXPECT_EQ(now->Name(), font.Name());
  EXPECT_EQ(now->Height(), font.Height());
  EXPECT_EQ(now->Color(), font.Color());
  EXPECT_TRUE(now->Style() == font.Style());
  // The expected corner comes from the reference painter's measures, so an error in the
  // component's own measuring cannot hide in both.
  const TPoint b1 = Point(100 + RefTextWidth(font, "Beta"), 60 + RefTextHeight(font));
  EXPECT_EQ(B->Points, (std::vector<TPoint>{Point(100, 60), b1})) << "the first point stays";
  EXPECT_TRUE(c.SelectedIndex() == 1 && c.CurrentShape == B) << "the selection stays";
  const QImage after = Pixels();
  EXPECT_TRUE(SameImage(after, Expected(font, b1)));

  ASSERT_TRUE(c.Undo());
  EXPECT_EQ(B->Font->Name(), old.Name());
  EXPECT_EQ(B->Font->Height(), old.Height());
  EXPECT_EQ(B->Font->Color(), old.Color());
  EXPECT_EQ(B->Points, pointsBefore);
  EXPECT_TRUE(SameImage(Pixels(), before));
  ASSERT_TRUE(c.Redo());
  EXPECT_EQ(B->Points, (std::vector<TPoint>{Point(100, 60), b1}));
  EXPECT_TRUE(SameImage(Pixels(), after));
  // One notification each for the restyle, the undo and the redo.
  EXPECT_EQ(changes, 3);
}

INSTANTIATE_TEST_SUITE_P(Attributes, Restyles_, testing::ValuesIn(Restyles),
                         [](const testing::TestParamInfo<RestyleCase>& info) {
                           return std::string(info.param.name);
                         });

// By index: a caption that is not selected keeps the selection where it is.
TEST_F(Restyle, ByIndexLeavesTheSelectionAlone) {
  // Face and height both differ from caption 0's, so its box has to be measured again from its
  // first point, (10, 10).
  const TFont font = MakeFont(-20, clWhite, "DejaVu Sans Mono");
  ASSERT_TRUE(c.SetShapeFont(0, &font));
  EXPECT_EQ(Shape(0)->Font->Name(), "DejaVu Sans Mono");
  EXPECT_EQ(Shape(0)->GetPoint(1),
            Point(10 + RefTextWidth(font, "Alpha"), 10 + RefTextHeight(font)));
  EXPECT_EQ(c.CurrentShape, B);
  EXPECT_FALSE(Shape(0)->Selected);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));
}

TEST_F(Restyle, WhatIsRefusedChangesNothing) {
  TCanvas* canvas = image->Canvas();
  // The pen may still have the mode that the last repaint left in it; in copy mode the rectangle
  // is sure to show.
  canvas->Pen()->SetMode(pmCopy);
  canvas->Rectangle(0, 0, 200, 120); // a repaint would take this away
  const QImage painted = Pixels();
  const TFont font = MakeFont(-20, clRed);
  // Equal in value but another object. The call below with B's own pointer covers the same object,
  // and both are refused because nothing would change.
  const TFont same = *B->Font;
  EXPECT_FALSE(c.SetShapeFont(-1, &font));
  EXPECT_FALSE(c.SetShapeFont(2, &font));
  EXPECT_FALSE(c.SetShapeFont(1, nullptr));
  EXPECT_FALSE(c.SetShapeFont(1, &same)) << "the caption's own font";
  EXPECT_FALSE(c.SetShapeFont(1, B->Font.get()));
  EXPECT_EQ(c.GetShapeFont(-1), nullptr);
  EXPECT_EQ(c.GetShapeFont(2), nullptr);
  EXPECT_TRUE(SameImage(Pixels(), painted)) << "no repaint";
  // The click repaints and takes the rectangle away, so a new picture is needed to compare with.
  Deselect();
  const QImage deselected = Pixels();
  EXPECT_FALSE(c.SetSelectedFont(&font));
  EXPECT_TRUE(SameImage(Pixels(), deselected));
  EXPECT_EQ(B->Font->Height(), -11);
  EXPECT_EQ(changes, 0);
  // Had a refused call been recorded, this undo would take that back and leave two captions; it
  // removes B instead.
  ASSERT_TRUE(c.Undo());
  EXPECT_EQ(c.ShapeCount(), 1) << "the last change is still the fixture's append";
}

} // namespace
