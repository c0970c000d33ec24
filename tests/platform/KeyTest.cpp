// A window's keys: OnKeyDown before the focused control with KeyPreview, once per key, in the
// platform's key codes; a key set to 0 never reaches the control. The picture takes no focus.
#include "ErrorLog.h"
#include <Scribolant/BitBtn.h>
#include <Scribolant/Edit.h>
#include <Scribolant/Form.h>
#include <Scribolant/Image.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One OnKeyDown call as the handler saw it. The defaulted comparison lets a test check the whole
// record at once, so a missing, doubled or misplaced key fails.
struct TPressed {
  TKeyCode Key;
  TShiftState Shift;
  bool operator==(const TPressed&) const = default;
};

class Keys : public testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 100, 20);
    button = new TBitBtn(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 40, 100, 30);
    image = new TImage(form.get());
    image->SetParent(form.get());
    image->SetBounds(120, 10, 100, 100);
    form->SetOnKeyDown(TKeyEvent([this](TObject* sender, TKeyCode& key, TShiftState shift) {
      EXPECT_EQ(sender, form.get());
      // The modifier keys come as keys of their own too; the tests look at the others.
      if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) pressed.push_back({key, shift});
      // Recorded before it is zeroed, so a swallowed key still counts in `pressed`. `key` is a
      // reference: the 0 goes back to the caller.
      if (key == swallow) key = 0;
    }));
    form->Show();
    // Focus needs an active window. A failed ASSERT in SetUp also keeps the test body from
    // running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Handle()));
  }
  // The key goes to the widget that has the focus; `at` is used only when none has. With the
  // button focused, passing the form still sends the key to the button.
  static void Press(TControl* at, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : at->Handle(), key,
                    mods);
  }
  QLineEdit* Line() { return static_cast<QLineEdit*>(edit->Handle()); }

  std::unique_ptr<TForm> form;
  TEdit* edit = nullptr;
  TBitBtn* button = nullptr;
  TImage* image = nullptr;
  std::vector<TPressed> pressed;
  // No key pressed in these tests has this code, so nothing is swallowed until a test sets
  // another.
  TKeyCode swallow = 0xFFFF;
};

TEST_F(Keys, PreviewSeesEachKeyOnceInTheWindowsCodes) {
  form->SetKeyPreview(true);
  button->SetFocus();
  Press(form.get(), Qt::Key_Delete);
  Press(form.get(), Qt::Key_Backspace);
  Press(form.get(), Qt::Key_Left, Qt::ShiftModifier);
  Press(form.get(), Qt::Key_Down);
  Press(form.get(), Qt::Key_Escape);
  Press(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  Press(form.get(), Qt::Key_Y, Qt::ControlModifier);
  Press(form.get(), Qt::Key_F5);
  // In the order of the presses. Letters are named by their capital, with Shift only in the shift
  // state; VK_F1 + 4 is F5.
  const std::vector<TPressed> want = {
      {VK_DELETE, {}}, {VK_BACK, {}},   {VK_LEFT, {ssShift}},
      {VK_DOWN, {}},   {VK_ESCAPE, {}}, {'Z', {ssCtrl, ssShift}},
      {'Y', {ssCtrl}}, {VK_F1 + 4, {}},
  };
  EXPECT_EQ(pressed, want);
}

TEST_F(Keys, AKeySetToZeroNeverReachesTheControl) {
  form->SetKeyPreview(true);
  edit->SetFocus();
  // The key code of the letter, not the character: typing a small "a" gives 'A' too.
  swallow = 'A';
  QTest::keyClicks(Line(), "abc");
  EXPECT_EQ(edit->Text(), "bc");
  EXPECT_EQ(pressed.size(), 3u);
}

TEST_F(Keys, WithoutPreviewOnlyKeysNoControlHas) {
  edit->SetFocus();
  QTest::keyClicks(Line(), "ab");
  EXPECT_TRUE(pressed.empty());
  EXPECT_EQ(edit->Text(), "ab");
  // With no focused control left, the next key is sent to the form itself.
  Line()->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  QTest::keyClick(form->Handle(), Qt::Key_Delete);
  EXPECT_EQ(pressed, (std::vector<TPressed>{{VK_DELETE, {}}}));
}

TEST_F(Keys, AClickOnThePictureLeavesTheFocusWhereItWas) {
  edit->SetFocus();
  ASSERT_TRUE(edit->Focused());
  QTest::mouseClick(image->Handle(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_TRUE(edit->Focused());
  button->SetFocus();
  // Again with the button focused, so the result does not hang on the edit alone.
  QTest::mouseClick(image->Handle(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_TRUE(button->Focused());
}

TEST_F(Keys, AHandlerErrorGoesToTheReportAndTheKeyOn) {
  form->SetKeyPreview(true);
  // Takes the place of the fixture's handler, so `pressed` stays empty here.
  form->SetOnKeyDown(TKeyEvent([](TObject*, TKeyCode&, TShiftState) { throw 1; }));
  edit->SetFocus();
  // The list outlives a test: emptied before, so that the count is this key's alone, and after, so
  // that later tests don't find the error.
  ReportedErrors().clear();
  QTest::keyClicks(Line(), "x");
  EXPECT_EQ(edit->Text(), "x");
  EXPECT_EQ(ReportedErrors().size(), 1u);
  ReportedErrors().clear();
}

} // namespace
