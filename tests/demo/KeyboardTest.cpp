// The main window's keys: Delete and Backspace, the arrows (Shift for 10), Ctrl+Z, Ctrl+Y and
// Ctrl+Shift+Z act on the captions wherever the focus is but in the three fields, which keep
// their keys; Escape cancels a drag with the button held, wherever the focus is.
#include "DemoFixture.h"
#include "ImageCompare.h"
#include "KeyTable.h"

#include <Scribolant/Bitmap.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

// Sends one event at a time, so that a test can press keys between the mouse press and the
// release; DragOnPicture always ends with the release.
void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QWidget* w = Form1->Image1->Handle();
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

class Keyboard : public TwoCaptionsInTheWindow {
protected:
  TPoint At(int i) { return c->GetShape(i)->GetPoint(0); }
};

TEST_F(Keyboard, WithAButtonFocusedTheKeysActOnTheCaptions) {
  Form1->BitBtn5->SetFocus();
  const QImage start = Picture();
  Key(Qt::Key_Right);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Up);
  // Right and Shift+Left add 1 - 10 across, Shift+Down and Up add 10 - 1 down, so (20, 30) becomes
  // (11, 39).
  EXPECT_EQ(At(0), Point(20 - 10 + 1, 30 + 10 - 1));
  // Taken with the caption selected, so undoing the deletion must bring its handles back too.
  const QImage nudged = Picture();
  Key(Qt::Key_Delete);
  EXPECT_EQ(c->ShapeCount(), 1);
  Key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(c->ShapeCount(), 2);
  EXPECT_TRUE(SameImage(Picture(), nudged));
  // Each key press is an undo step of its own: one undo took back the deletion, and four more take
  // back the four moves.
  for (int i = 0; i < 4; ++i)
    Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(At(0), Point(20, 30));
  EXPECT_TRUE(SameImage(Picture(), start));
  // Redo starts with the step undone last: Right gives (21, 30), then Shift+Down gives (21, 40).
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(At(0), Point(21, 30));
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(At(0), Point(21, 40));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(c->ShapeCount(), 1) << "Backspace deletes too";
  EXPECT_TRUE(Form1->BitBtn5->Focused()) << "the keys did not move the focus";
}

// The text field, the size field and the colour box edit with their keys; the captions stay.
TEST_F(Keyboard, TheFieldsKeepTheirKeys) {
  const QImage start = Picture();
  Form1->Edit1->SetFocus();
  // Backspace takes the "!", Left steps before the "e" and Delete takes that; the undo below
  // returns the "e" alone.
  Key(Qt::Key_End);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Left);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Form1->Edit1->Text(), "Write text on TImag");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Form1->Edit1->Text(), "Write text on TImage") << "the field's own undo";
  EXPECT_EQ(c->ShapeCount(), 2);
  EXPECT_EQ(At(0), Point(20, 30));

  Form1->SpinEdit1->SetFocus();
  Key(Qt::Key_Up);
  EXPECT_EQ(Form1->SpinEdit1->Value(), 21);
  // A caption is still selected, so this would delete it if the window took the key.
  Key(Qt::Key_Delete);
  Form1->ColorBox1->SetFocus();
  const TColor colour = Form1->ColorBox1->Selected();
  Key(Qt::Key_Down);
  EXPECT_NE(Form1->ColorBox1->Selected(), colour);
  EXPECT_EQ(c->ShapeCount(), 2);
  EXPECT_EQ(At(0), Point(20, 30));
  EXPECT_TRUE(c->CanUndo()) << "the placings are still there to undo";
  EXPECT_EQ(Picture(), start) << "the settings change no caption placed";
}

TEST_F(Keyboard, EscapeCancelsADragWithTheButtonHeldWhereverTheFocusIs) {
  Form1->Edit1->SetFocus();
  const QImage start = Picture();
  Mouse(QEvent::MouseButtonPress, QPoint(25, 35), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::LeftButton);
  EXPECT_NE(Picture(), start) << "the outline shows";
  EXPECT_TRUE(Form1->Edit1->Focused()) << "the picture takes no focus";
  Key(Qt::Key_Escape);
  EXPECT_TRUE(SameImage(Picture(), start));
  Mouse(QEvent::MouseMove, QPoint(80, 70), Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, QPoint(80, 70), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(At(0), Point(20, 30));
  EXPECT_TRUE(SameImage(Picture(), start));

  // A placing press too, with a button focused.
  Form1->BitBtn5->SetFocus();
  Click(Form1->SpeedButton7);
  const QImage pressed = Picture(); // cancelled, the press gives its handles back
  Mouse(QEvent::MouseButtonPress, QPoint(150, 150), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, QPoint(170, 170), Qt::NoButton, Qt::LeftButton);
  EXPECT_NE(Picture(), pressed) << "the rubber band shows";
  Key(Qt::Key_Escape);
  EXPECT_TRUE(SameImage(Picture(), pressed));
  Mouse(QEvent::MouseButtonRelease, QPoint(170, 170), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(c->ShapeCount(), 2) << "no caption placed";
  EXPECT_TRUE(SameImage(Picture(), pressed));
}

// The caption picked here was placed at size 20. Picking it must neither take the focus from the
// field nor put the caption's size there.
TEST_F(Keyboard, AValueTypedIntoTheSizeFieldStaysWhenThePictureIsClicked) {
  Form1->SpinEdit1->SetFocus();
  Key(Qt::Key_Up);
  PickAt(QPoint(65, 125));
  EXPECT_TRUE(Form1->SpinEdit1->Focused());
  EXPECT_EQ(Form1->SpinEdit1->Value(), 21);
}

// The component's key table as real key presses in the window, the focus on a button: each key
// does what its operation does on a second start of the program.
class KeyTableInTheWindow : public DemoWindows, public testing::WithParamInterface<TKeyRow> {
protected:
  // Two captions, the first selected, one move undone, and a drag of it when the row asks.
  static TMyScribolant* Stage(bool duringDrag) {
    TMyScribolant* c = Form1->MyScribolant1;
    PlaceCaption(QPoint(20, 30));
    PlaceCaption(QPoint(60, 120));
    PickAt(QPoint(25, 35));
    c->MoveSelected(5, 0);
    c->MoveSelected(0, 5);
    c->Undo();
    Form1->BitBtn5->SetFocus();
    if (duringDrag) {
      Mouse(QEvent::MouseButtonPress, QPoint(32, 40), Qt::LeftButton, Qt::LeftButton);
      Mouse(QEvent::MouseMove, QPoint(50, 60), Qt::NoButton, Qt::LeftButton);
    }
    return c;
  }
};

TEST_P(KeyTableInTheWindow, EachKeyDoesWhatItsOperationDoes) {
  const TKeyRow& row = GetParam();
  TMyScribolant* c = Stage(row.DuringDrag);
  Key(row.QtKey, row.Modifiers);
  const TKeyOutcome got = OutcomeOf(*c, Picture());
  if (row.Same && !row.OpensTheEditor) {
    EXPECT_TRUE(Form1->BitBtn5->Focused()) << "a key the component used goes no further";
  }

  TearDown();
  SetUp();
  TMyScribolant* twin = Stage(row.DuringDrag);
  ASSERT_EQ(twin->SelectedIndex(), 0);
  const TKeyOutcome start = OutcomeOf(*twin, Picture());
  if (row.Same) row.Same(*twin);
  const TKeyOutcome want = OutcomeOf(*twin, Picture());
  ExpectSameOutcome(got, want, row.Same ? &start : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyTableInTheWindow, testing::ValuesIn(KeyTable()), KeyRowName);

} // namespace
