#include "DemoFixture.h"
#include "ImageCompare.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {
TEST_F(DemoWindows, EditingTheTextChangesOnlyCaptionsPlacedAfterwards) {
  PlaceCaption(QPoint(10, 20));
  TMyScribolant* c = Form1->MyScribolant1;
  QWidget* edit = Form1->Edit1->Handle();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_H);
  EXPECT_EQ(c->Text(), "h"); // on every keystroke
  QTest::keyClicks(edit, "ello");
  EXPECT_EQ(c->Text(), "hello");
  EXPECT_EQ(c->GetShapeText(0), "Write text on TImage!");

  // A text longer than 50 characters is cut in the caption, not in the edit box, which has no
  // length limit.
  const std::string longText(40000, 'w');
  Form1->Edit1->SetText(longText);
  EXPECT_EQ(Form1->Edit1->Text(), longText);
  EXPECT_EQ(c->Text(), longText);
  PlaceCaption(QPoint(10, 120));
  EXPECT_EQ(c->GetShapeText(1), std::string(50, 'w'));
}

TEST_F(DemoWindows, ColourAndSizeApplyToCaptionsPlacedAfterwards) {
  PlaceCaption(QPoint(10, 20));
  PickAt(QPoint(150, 200)); // deselects: no handles
  TMyScribolant* c = Form1->MyScribolant1;
  const QImage withFirst = Picture();

  // Select the entry after Yellow with the keyboard: Blue.
  QWidget* box = Form1->ColorBox1->Handle();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(Form1->ColorBox1->Selected(), clBlue);
  EXPECT_EQ(c->Font()->Color(), clBlue);
  EXPECT_TRUE(SameImage(Picture(), withFirst));

  Form1->SpinEdit1->SetFocus();
  QTest::keyClick(Form1->SpinEdit1->Handle(), Qt::Key_Up);
  EXPECT_EQ(Form1->SpinEdit1->Text(), "21");
  EXPECT_EQ(c->Font()->Size(), 21);
  EXPECT_TRUE(SameImage(Picture(), withFirst));

  // The next caption is blue; the first keeps its yellow.
  PlaceCaption(QPoint(10, 120));
  const QImage both = Picture();
  EXPECT_EQ(both.copy(0, 0, 300, 100), withFirst.copy(0, 0, 300, 100));
  int blue = 0;
  for (int y = 120; y < 160; ++y)
    for (int x = 10; x < 290; ++x)
      if ((both.pixel(x, y) & 0xFFFFFF) == 0x0000FF) ++blue;
  EXPECT_GT(blue, 50);
}

TEST_F(DemoWindows, ColourBoxListsStandardExtendedAndSystemColours) {
  TColorBox* box = Form1->ColorBox1;
  EXPECT_EQ(box->ItemCount(), 16 + 4 + 25);
  EXPECT_EQ(box->Colors(0), clBlack);
  EXPECT_EQ(box->ColorNames(11), "Yellow");
  EXPECT_EQ(box->Colors(16), clMoneyGreen);
  EXPECT_EQ(box->ItemHeight(), 16);
  bool hasButtonFace = false;
  for (int i = 0; i < box->ItemCount(); ++i)
    hasButtonFace |= box->Colors(i) == clBtnFace;
  EXPECT_TRUE(hasButtonFace);
}

// The size field: what the text reads as, on every edit and when the focus leaves.
TEST_F(DemoWindows, SizeFieldReadsItsTextAndClampsWhenTheFocusLeaves) {
  TMyScribolant* c = Form1->MyScribolant1;
  TSpinEdit* spin = Form1->SpinEdit1;
  QWidget* field = spin->Handle();
  spin->SetFocus();
  ASSERT_TRUE(spin->Focused());
  auto typeOver = [&](const char* text) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  };

  typeOver("9");
  EXPECT_EQ(c->Font()->Size(), 9);
  QTest::keyClicks(field, "9");
  EXPECT_EQ(spin->Text(), "99");
  EXPECT_EQ(c->Font()->Size(), 99); // beyond the range while typing
  Form1->Edit1->SetFocus();         // leaving the field
  EXPECT_EQ(spin->Text(), "40");
  EXPECT_EQ(c->Font()->Size(), 40);

  spin->SetFocus();
  QTest::keyClick(field, Qt::Key_Up); // stepping stays within the range
  EXPECT_EQ(spin->Text(), "40");
  QTest::keyClick(field, Qt::Key_Down);
  EXPECT_EQ(c->Font()->Size(), 39);

  typeOver("");
  EXPECT_EQ(spin->Text(), "");
  EXPECT_EQ(c->Font()->Size(), 2); // an empty field reads as the minimum
  Form1->Edit1->SetFocus();
  EXPECT_EQ(spin->Text(), ""); // and stays empty

  spin->SetFocus();
  typeOver("-");
  EXPECT_EQ(c->Font()->Size(), 2);
  typeOver("1");
  Form1->Edit1->SetFocus();
  EXPECT_EQ(spin->Text(), "2");
  EXPECT_EQ(c->Font()->Size(), 2);

  spin->SetFocus();
  typeOver("1x5"); // letters cannot be typed
  EXPECT_EQ(spin->Text(), "15");
  EXPECT_EQ(c->Font()->Size(), 15);
  typeOver("1.5");
  EXPECT_EQ(c->Font()->Size(), 2); // not a whole number
}

// Numbers at the edges of what the field reads: applied as typed, digit by digit, without harm;
// a caption placed meanwhile is drawn at the largest height a font takes; leaving the field holds
// the number to the range.
TEST_F(DemoWindows, SizeFieldTakesEveryNumberSafely) {
  TMyScribolant* c = Form1->MyScribolant1;
  TSpinEdit* spin = Form1->SpinEdit1;
  QWidget* field = spin->Handle();
  struct {
    const char* typed;
    int heightWhileTyping; // the component's font height once the whole number is in
    const char* left;      // the field's text after the focus has left
  } table[] = {
      {"1610612736", -Scribolant::MaxFontHeight, "40"},
      {"2147483647", -Scribolant::MaxFontHeight, "40"},
      {"-2147483648", Scribolant::MaxFontHeight, "2"},
      {"-1610612736", Scribolant::MaxFontHeight, "2"},
      {"99999999999", -3, "40"}, // beyond the type: reads as the minimum, 2 points
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.typed);
    spin->SetFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, row.typed);
    EXPECT_EQ(spin->Text(), row.typed);
    EXPECT_EQ(c->Font()->Height(), row.heightWhileTyping);

    PlaceCaption(QPoint(20, 30));
    ASSERT_EQ(c->ShapeCount(), 1);
    EXPECT_EQ(c->GetShape(0)->Font->Height(), row.heightWhileTyping);
    EXPECT_NE(Picture(), StoredPicture()) << "the caption shows";
    c->DeleteShape(0);

    Form1->Edit1->SetFocus();
    EXPECT_EQ(spin->Text(), row.left);
    EXPECT_EQ(c->Font()->Size(), std::stoi(row.left));
  }
}

TEST_F(DemoWindows, ShadowSwitchRedrawsEveryCaptionAtOnce) {
  PlaceCaption(QPoint(10, 20));
  PickAt(QPoint(150, 200)); // nothing there: deselects, so no handles
  const QImage withShadow = Picture();
  QWidget* box = Form1->CheckBox1->Handle();
  Click(Form1->CheckBox1);
  EXPECT_FALSE(Form1->MyScribolant1->Shadow());
  const QImage without = Picture();
  EXPECT_NE(without, withShadow);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_TRUE(Form1->CheckBox1->Checked());
  EXPECT_TRUE(Form1->MyScribolant1->Shadow());
  EXPECT_TRUE(SameImage(Picture(), withShadow));
}
} // namespace
