// The picture out (GetCaptionedPicture) and ClearSelection, against the reference painter.
#include "TestKit.h"

namespace {

// The reference picture with every caption drawn unselected.
QImage Unselected(const QImage& snapshot, const TMyScribolant& c) {
  std::vector<TRefCaption> captions;
  for (int i = 0; i < c.ShapeCount(); ++i) {
    const TMyShape* s = c.GetShape(i);
    captions.push_back({s->GetPoint(0), s->GetPoint(1), s->Caption, *s->Font, false});
  }
  return RenderPicture(snapshot, captions, {ShadowOn, ShadowColor, HotColor});
}

using PictureOut = TwoCaptions;

// Whatever is selected or held, the picture out has every caption and no mark of editing, and
// the screen stays as it was.
TEST_F(PictureOut, HasEveryCaptionAndNoHandlesOrOutlines) {
  c.SetShadow(true);
  struct TCase {
    const char* Name;
    std::function<void()> Do;
  };
  const std::vector<TCase> cases = {
      {"B selected", [] {}},
      {"B dragged, its outline shown", [&] { Down(110, 65), Move(130, 90); }},
      {"a caption being placed, its rubber band shown",
       [&] { Up(130, 90), c.SetShapeTool(SpText), Down(20, 80), Move(60, 100); }},
      {"nothing selected", [&] { c.CancelPress(), c.SetShapeTool(SpSelecting), Deselect(); }},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    k.Do();
    const QImage screen = Pixels();
    const int selected = c.SelectedIndex();
    const std::unique_ptr<TBitmap> out = c.GetCaptionedPicture();
    ASSERT_TRUE(out);
    EXPECT_TRUE(SameImage(out->Image(), Unselected(Snapshot(), c)));
    EXPECT_TRUE(SameImage(Pixels(), screen)) << "the screen is not disturbed";
    EXPECT_EQ(c.SelectedIndex(), selected);
    EXPECT_EQ(B->Canvas, c.GetImageCanvas());
  }
}

// Its pixels as a QImage outlive the bitmap; each call is a copy of its own.
TEST_F(PictureOut, IsACopyOfItsOwn) {
  QImage first = c.GetCaptionedPicture()->Image();
  const std::unique_ptr<TBitmap> second = c.GetCaptionedPicture();
  second->Canvas()->Pen()->SetColor(clRed);
  second->Canvas()->Rectangle(0, 0, 20, 20);
  EXPECT_TRUE(SameImage(first, Unselected(Snapshot(), c)));
  EXPECT_TRUE(SameImage(c.GetCaptionedPicture()->Image(), first));
}

// Never attached: an empty picture. Captions left on an earlier image's canvas are not on the
// picture that the component now repaints, and not in what comes out.
TEST(PictureOutEdges, EmptyBeforeAttachmentAndOnlyThePictureShown) {
  TTestScribolant fresh(nullptr);
  EXPECT_TRUE(fresh.GetCaptionedPicture()->Empty());

  auto first = MakeImage(120, 80), second = MakeImage(90, 60);
  fresh.SetAComponent(first.get());
  AddCaption(fresh, "Old", Point(5, 5), Point(40, 20), MakeFont(-12, clRed));
  fresh.SetAComponent(second.get());
  const QImage snapshot = fresh.GetTImage()->Pixels().copy();
  EXPECT_TRUE(SameImage(fresh.GetCaptionedPicture()->Image(), snapshot));
}

using Deselecting = TwoCaptions;

TEST_F(Deselecting, DeselectsAndRepaintsWithoutRecording) {
  int changes = 0;
  c.SetOnChange(TNotifyEvent([&](TObject*) { ++changes; }));
  const bool couldUndo = c.CanUndo();
  c.ClearSelection();
  EXPECT_EQ(c.SelectedIndex(), -1);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c))) << "the handles are gone";
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(c.CanUndo(), couldUndo);
  EXPECT_FALSE(c.MoveSelected(1, 1)) << "nothing is selected to move";

  // With nothing selected it does nothing at all, not even a repaint.
  c.GetImageCanvas()->Pen()->SetColor(clRed);
  c.GetImageCanvas()->Rectangle(0, 0, 5, 5);
  const QImage marked = Pixels();
  c.ClearSelection();
  EXPECT_TRUE(SameImage(Pixels(), marked));
}

TEST_F(Deselecting, LetsADragGoFirst) {
  Down(110, 65);
  Move(140, 100);
  c.ClearSelection();
  EXPECT_EQ(c.GetPressState(), 0);
  EXPECT_EQ(B->GetPoint(0), Point(100, 60)) << "the caption stays where it was";
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c))) << "no outline left";
  Up(140, 100);
  EXPECT_EQ(B->GetPoint(0), Point(100, 60)) << "the release does nothing";
}

} // namespace
