// The main window's ways to reach a caption without the text buttons: a double click or F2 and
// Enter edit it where it stands, Ctrl+arrows select, Insert places one in the middle, and the
// picture's context menu edits, restyles, deletes, undoes and redoes, each item enabled only where
// it would do something.
#include "DemoFixture.h"
#include "ImageCompare.h"
#include "ModalAnswerer.h"
#include "ReferencePainter.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

class CaptionEdit : public TwoCaptionsInTheWindow {
protected:
  void SetUp() override {
    TwoCaptionsInTheWindow::SetUp();
    Form1->BitBtn5->SetFocus();
  }
  QLineEdit* Editor() { return static_cast<QLineEdit*>(c->Editor()->Handle()); }
};

// A double click as the window system reports it: press, release, the second press, release.
void DoubleClick(QPoint p) {
  QWidget* w = Form1->Image1->Handle();
  const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
}

TEST_F(CaptionEdit, DoubleClickTypeEnter) {
  DoubleClick(QPoint(70, 130));
  ASSERT_TRUE(c->IsEditing());
  EXPECT_EQ(c->SelectedIndex(), 1);
  QTest::keyClicks(Editor(), "Edited");
  Key(Qt::Key_Return);
  EXPECT_FALSE(c->IsEditing());
  EXPECT_EQ(c->GetShapeText(1), "Edited");
  EXPECT_TRUE(Form1->BitBtn5->Focused()) << "the focus is back where it was";
  EXPECT_EQ(c->GetShape(1)->GetPoint(0), Point(60, 120)) << "the double click moved nothing";
}

TEST_F(CaptionEdit, F2AndEnterEditEscapeLeavesTheText) {
  const QImage before = Picture();
  Form1->Edit1->SetFocus();
  Key(Qt::Key_F2);
  ASSERT_TRUE(c->IsEditing());
  QTest::keyClicks(Editor(), "Gone");
  Key(Qt::Key_Escape);
  EXPECT_FALSE(c->IsEditing());
  EXPECT_EQ(c->GetShapeText(0), "Write text on TImage!");
  EXPECT_TRUE(SameImage(Picture(), before));
  EXPECT_TRUE(Form1->Edit1->Focused());
  EXPECT_EQ(Form1->Edit1->Text(), "Write text on TImage!") << "the field kept its text";

  Form1->BitBtn5->SetFocus();
  Key(Qt::Key_Return);
  ASSERT_TRUE(c->IsEditing()) << "Enter edits too, with a button focused";
  Key(Qt::Key_Escape);
  EXPECT_TRUE(Form1->BitBtn5->Focused());
  PickAt(QPoint(290, 220)); // nothing selected: Enter is not the component's
  Key(Qt::Key_Return);
  EXPECT_FALSE(c->IsEditing());
}

TEST_F(CaptionEdit, CtrlArrowsSelectAndInsertPlacesInTheMiddle) {
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(c->SelectedIndex(), 1);
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(c->SelectedIndex(), 0) << "wraps";
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(c->SelectedIndex(), 1);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(c->SelectedIndex(), 0);
  EXPECT_EQ(c->GetShape(0)->GetPoint(0), Point(20, 30)) << "nothing moved";

  Key(Qt::Key_Insert);
  ASSERT_EQ(c->ShapeCount(), 3);
  EXPECT_EQ(c->SelectedIndex(), 2);
  const TMyShape* s = c->GetShape(2);
  EXPECT_EQ(s->Caption.str(), "Write text on TImage!");
  const int midX = (s->GetPoint(0).X + s->GetPoint(1).X) / 2;
  const int midY = (s->GetPoint(0).Y + s->GetPoint(1).Y) / 2;
  EXPECT_LE(std::abs(midX - 150), 1);
  EXPECT_LE(std::abs(midY - 112), 1);
  Key(Qt::Key_Right);
  EXPECT_EQ(c->GetShape(2)->GetPoint(0).X, s->GetPoint(0).X) << "the same caption, nudged";
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(c->ShapeCount(), 2);
}

TEST_F(CaptionEdit, TheMenuEnablesWhatWouldDoSomething) {
  TPopupMenu* menu = Form1->PopupMenu1;
  ASSERT_EQ(menu->Count(), 6);
  EXPECT_EQ(menu->Caption(TForm1::miColour), "&Colour\u2026");
  Form1->PopupMenu1Popup(menu);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(menu->Enabled(i) || i == TForm1::miRedo) << menu->Caption(i);
  EXPECT_FALSE(menu->Enabled(TForm1::miRedo));
  PickAt(QPoint(290, 220)); // empty space
  while (c->Undo()) {
  }
  Form1->PopupMenu1Popup(menu);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(menu->Enabled(i), i == TForm1::miRedo) << menu->Caption(i);
  menu->Click(TForm1::miRedo);
  EXPECT_EQ(c->ShapeCount(), 1);
}

// Colour and size restyle the selected caption only; the style of new captions stays.
TEST_F(CaptionEdit, ColourAndSizeRestyleTheSelectedCaptionOnly) {
  TPopupMenu* menu = Form1->PopupMenu1;
  const TFont other = *c->GetShapeFont(1);
  {
    ModalAnswerer answers({[](QWidget* w) {
      auto* dialog = qobject_cast<QColorDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->setCurrentColor(QColor(255, 0, 0));
      dialog->accept();
    }});
    menu->Click(TForm1::miColour);
    EXPECT_TRUE(answers.Done());
  }
  EXPECT_EQ(c->GetShapeFont(0)->Color(), clRed);
  {
    ModalAnswerer answers({[](QWidget* w) {
      auto* dialog = qobject_cast<QInputDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->intValue(), 20);
      dialog->setIntValue(30);
      dialog->accept();
    }});
    menu->Click(TForm1::miSize);
    EXPECT_TRUE(answers.Done());
  }
  const TFont* font = c->GetShapeFont(0);
  EXPECT_EQ(font->Size(), 30);
  EXPECT_EQ(font->Color(), clRed);
  EXPECT_EQ(c->GetShape(0)->GetPoint(1),
            Point(20 + RefTextWidth(*font, "Write text on TImage!"), 30 + RefTextHeight(*font)));
  EXPECT_EQ(c->GetShapeFont(1)->Color(), other.Color()) << "the other caption keeps its style";
  EXPECT_EQ(c->GetShapeFont(1)->Size(), other.Size());
  EXPECT_EQ(c->Font()->Color(), clYellow) << "new captions keep theirs";
  EXPECT_EQ(c->Font()->Size(), 20);
  EXPECT_EQ(Form1->ColorBox1->Selected(), clYellow);
  EXPECT_EQ(Form1->SpinEdit1->Value(), 20);
  {
    ModalAnswerer answers({[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
    menu->Click(TForm1::miSize);
  }
  EXPECT_EQ(c->GetShapeFont(0)->Size(), 30) << "Cancel changes nothing";
  ASSERT_TRUE(c->Undo());
  EXPECT_EQ(c->GetShapeFont(0)->Size(), 20);
  EXPECT_EQ(c->GetShapeFont(0)->Color(), clRed);
}

} // namespace
