#include "DemoFixture.h"
#include "ImageCompare.h"

#include <Scribolant/Bitmap.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRect>
#include <QTest>
#include <QWidget>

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
// The size field keeps the focus while the mouse holds a caption being placed, and its Down key
// makes the font smaller before the release: the caption keeps the size it was pressed with, and
// its box fits what it draws.
TEST_F(DemoWindows, ACaptionPlacedWhileTheSizeChangesUnderTheButtonFitsItsText) {
  TMyScribolant* c = Form1->MyScribolant1;
  Click(Form1->SpeedButton7);
  Form1->SpinEdit1->SetFocus();
  QWidget* w = Form1->Image1->Handle();
  auto mouse = [w](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  mouse(QEvent::MouseButtonPress, QPoint(10, 20), Qt::LeftButton, Qt::LeftButton);
  for (int i = 0; i < 10; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  ASSERT_EQ(c->Font()->Size(), 10) << "the size field took the keys";
  mouse(QEvent::MouseMove, QPoint(40, 35), Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, QPoint(40, 35), Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(c->ShapeCount(), 1);
  const TMyShape* caption = c->GetShape(0);
  EXPECT_EQ(caption->Font->Size(), 20);
  TCanvas loose;
  loose.SetFont(caption->Font.get());
  const std::string text = caption->Caption.str();
  EXPECT_EQ(caption->GetPoint(1), Point(10 + loose.TextWidth(text), 20 + loose.TextHeight(text)));

  // A click on the far end of the drawn text picks it; deleted, it leaves the stored picture.
  PickAt(QPoint(290, 220));
  ASSERT_EQ(c->SelectedIndex(), -1);
  const QImage shown = Picture(), stored = StoredPicture();
  QRect drawn;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != stored.pixel(x, y)) drawn |= QRect(x, y, 1, 1);
  ASSERT_FALSE(drawn.isEmpty());
  PickAt(QPoint(drawn.right(), drawn.center().y()));
  EXPECT_EQ(c->SelectedIndex(), 0);
  Click(Form1->SpeedButton1);
  EXPECT_EQ(c->ShapeCount(), 0);
  EXPECT_TRUE(SameImage(Picture(), StoredPicture()));
}
} // namespace
