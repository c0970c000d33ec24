#include "DemoFixture.h"
#include "ImageCompare.h"

#include <Scribolant/Bitmap.h>

namespace {
TEST_F(DemoWindows, ToolButtonsFormOneGroupAndAClickOnTheDownOneRunsItsHandlerAgain) {
  TMyScribolant* c = Form1->MyScribolant1;
  Click(Form1->SpeedButton7);
  EXPECT_TRUE(Form1->SpeedButton7->Down());
  EXPECT_FALSE(Form1->SelectBtn->Down());
  EXPECT_EQ(c->ShapeTool(), SpText);

  // The handler runs again on a click on the button already down: it assigns the tool again.
  c->SetShapeTool(SpSelecting);
  Click(Form1->SpeedButton7);
  EXPECT_TRUE(Form1->SpeedButton7->Down());
  EXPECT_EQ(c->ShapeTool(), SpText);

  Click(Form1->SelectBtn);
  EXPECT_TRUE(Form1->SelectBtn->Down());
  EXPECT_FALSE(Form1->SpeedButton7->Down());
  EXPECT_EQ(c->ShapeTool(), SpSelecting);
  c->SetShapeTool(SpText);
  Click(Form1->SelectBtn);
  EXPECT_TRUE(Form1->SelectBtn->Down());
  EXPECT_EQ(c->ShapeTool(), SpSelecting);

  // The delete button springs back and leaves the group alone.
  Click(Form1->SpeedButton1);
  EXPECT_FALSE(Form1->SpeedButton1->Down());
  EXPECT_TRUE(Form1->SelectBtn->Down());
}

TEST_F(DemoWindows, TheFirstCaptionReadsTheEditsTextAndShowsThePositionWhileTheMouseMoves) {
  PlaceCaption(QPoint(10, 20));
  TMyScribolant* c = Form1->MyScribolant1;
  ASSERT_EQ(c->ShapeCount(), 1);
  EXPECT_EQ(c->GetShapeText(0), "Write text on TImage!");
  EXPECT_EQ(c->SelectedIndex(), 0);
  EXPECT_EQ(Form1->Label1->Caption(), "(40,35)");
  const QImage now = Picture();
  EXPECT_NE(now, StoredPicture());
  // Below the caption's box the picture is untouched.
  EXPECT_EQ(now.copy(0, 100, 300, 125), StoredPicture().copy(0, 100, 300, 125));
}

TEST_F(DemoWindows, DeleteRemovesTheSelectedCaptionOnly) {
  PlaceCaption(QPoint(10, 20));
  PlaceCaption(QPoint(10, 120));
  TMyScribolant* c = Form1->MyScribolant1;
  ASSERT_EQ(c->ShapeCount(), 2);
  ASSERT_EQ(c->SelectedIndex(), 1);

  // Deleting the selected caption leaves the other one; the picture below is the stored one.
  Click(Form1->SpeedButton1);
  EXPECT_EQ(c->ShapeCount(), 1);
  EXPECT_EQ(c->SelectedIndex(), -1);
  EXPECT_TRUE(SameImage(Picture().copy(0, 110, 300, 115), StoredPicture().copy(0, 110, 300, 115)));

  // With nothing selected nothing goes, and the picture stays as it was.
  const QImage before = Picture();
  Click(Form1->SpeedButton1);
  EXPECT_EQ(c->ShapeCount(), 1);
  EXPECT_TRUE(SameImage(Picture(), before));

  // A picked caption can be deleted.
  PickAt(QPoint(30, 30));
  ASSERT_EQ(c->SelectedIndex(), 0);
  Click(Form1->SpeedButton1);
  EXPECT_EQ(c->ShapeCount(), 0);
  EXPECT_TRUE(SameImage(Picture(), StoredPicture()));
}
} // namespace
