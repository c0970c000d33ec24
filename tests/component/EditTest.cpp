// Editing a caption where it stands: what the editor shows and takes, Enter, Escape and a press
// outside, the keys it keeps from the window, a composition in progress, and its closing when the
// component is detached, the image destroyed, the component destroyed or another caption placed.
#include "ErrorLog.h"
#include "TestKit.h"
#include <Scribolant/Form.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <vector>

namespace {

class Editing : public TwoCaptions {
public:
  void SetUp() override {
    TwoCaptions::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 320, 240);
    form->SetKeyPreview(true);
    form->SetOnKeyDown(TKeyEvent([this](TObject*, TKeyCode& key, TShiftState) {
      if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) seen.push_back(key);
      key = 0; // a window that would take every key it sees
    }));
    image->SetParent(form.get());
    image->SetBounds(10, 10, 200, 120);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Handle()));
    c.SetOnChange(TNotifyEvent([this](TObject*) { ++changes; }));
    ReportedErrors().clear();
  }
  void TearDown() override {
    EXPECT_TRUE(ReportedErrors().empty());
    TwoCaptions::TearDown();
  }
  // The editor's widget, which stays (hidden) once it is closed.
  QLineEdit* Line() {
    if (c.Editor()) line = static_cast<QLineEdit*>(c.Editor()->Handle());
    return line;
  }
  // Each character as a key that types it, as a keyboard of any layout sends it.
  void Type(const QString& text) {
    for (const QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(Line(), &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(Line(), &release);
    }
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : form->Handle(), key, mods);
  }
  // The picture without the caption at index 1: what shows under the editor.
  QImage WithoutB() {
    const TMyShape* a = Shape(0);
    return RenderPicture(Snapshot(),
                         {{a->GetPoint(0), a->GetPoint(1), a->Caption, *a->Font, a->Selected}},
                         {ShadowOn, ShadowColor, HotColor});
  }

  std::unique_ptr<TForm> form;
  QLineEdit* line = nullptr;
  std::vector<TKeyCode> seen;
  int changes = 0;
};

TEST_F(Editing, OpensOverTheCaptionInItsFontWithTheTextSelectedAndHidesIt) {
  EXPECT_FALSE(c.IsEditing());
  EXPECT_EQ(c.Editor(), nullptr);
  ASSERT_TRUE(c.EditSelected());
  ASSERT_TRUE(c.IsEditing());
  EXPECT_EQ(Line()->text(), "Beta");
  EXPECT_EQ(Line()->selectedText(), "Beta");
  EXPECT_TRUE(Line()->hasFocus());
  EXPECT_EQ(c.Editor()->Font()->Height(), B->Font->Height());
  EXPECT_EQ(c.Editor()->Font()->Color(), clBlue);
  EXPECT_EQ(Line()->maxLength(), 50);
  EXPECT_TRUE(Line()->geometry().contains(QPoint(100, 60))) << "over the caption's box";
  EXPECT_EQ(Line()->parentWidget(), image->Handle());
  EXPECT_TRUE(SameImage(Pixels(), WithoutB())) << "the caption is not drawn while edited";
  EXPECT_EQ(c.SelectedIndex(), 1) << "it stays selected";
  EXPECT_EQ(changes, 0);
}

TEST_F(Editing, EnterGivesTheCaptionTheTextAsOneStep) {
  ASSERT_TRUE(c.EditSelected());
  Type("Gamma ray");
  Key(Qt::Key_Return);
  EXPECT_FALSE(c.IsEditing());
  EXPECT_FALSE(Line()->isVisible());
  EXPECT_EQ(B->Caption.str(), "Gamma ray");
  EXPECT_EQ(B->GetPoint(1),
            Point(100 + RefTextWidth(*B->Font, "Gamma ray"), 60 + RefTextHeight(*B->Font)));
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(seen.empty()) << "the window saw none of the editor's keys";
  ASSERT_TRUE(c.Undo());
  EXPECT_EQ(B->Caption.str(), "Beta");
}

TEST_F(Editing, EscapeAndAnUnchangedTextLeaveEverythingAsItWas) {
  const QImage before = Pixels();
  ASSERT_TRUE(c.EditSelected());
  Type("Other");
  Key(Qt::Key_Escape);
  EXPECT_FALSE(c.IsEditing());
  EXPECT_EQ(B->Caption.str(), "Beta");
  EXPECT_TRUE(SameImage(Pixels(), before));

  ASSERT_TRUE(c.EditSelected());
  Key(Qt::Key_Return);
  EXPECT_EQ(B->Caption.str(), "Beta");
  EXPECT_EQ(B->Points, (std::vector<TPoint>{Point(100, 60), Point(150, 76)})) << "not refitted";
  EXPECT_TRUE(SameImage(Pixels(), before));
  EXPECT_EQ(changes, 0) << "no step";
  EXPECT_TRUE(seen.empty());
}

TEST_F(Editing, TakesFiftyEightBitCharactersAndRefusesOthers) {
  ASSERT_TRUE(c.EditSelected());
  Type(QString(60, QChar('x')));
  EXPECT_EQ(Line()->text().size(), 50);
  Line()->selectAll();
  Type(QString::fromUtf8("caf\u00e9 \u20ac1"));
  EXPECT_EQ(Line()->text(), QString::fromUtf8("caf\u00e9 1"));
  Key(Qt::Key_Enter);
  EXPECT_EQ(B->Caption.str(), "caf\xe9 1");
}

// Arrows, Delete, Backspace and Ctrl+Z edit the text; the window's key preview sees none of them.
TEST_F(Editing, KeepsItsKeysFromTheWindow) {
  ASSERT_TRUE(c.EditSelected());
  Type("abcd");
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  Key(Qt::Key_Delete);    // abd
  Key(Qt::Key_Backspace); // ad
  Key(Qt::Key_Home);
  Type("x"); // xad
  EXPECT_EQ(Line()->text(), "xad");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Line()->text(), "ad") << "the editor's own undo";
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(c.ShapeCount(), 2);
  EXPECT_EQ(B->GetPoint(0), Point(100, 60));
  Key(Qt::Key_Escape);
  EXPECT_TRUE(seen.empty()) << "Escape too";
  Key(Qt::Key_Delete);
  EXPECT_EQ(seen, std::vector<TKeyCode>{VK_DELETE}) << "closed, the window has its keys back";
}

TEST_F(Editing, APressOutsideCommitsAndThenDoesWhatItDoes) {
  ASSERT_TRUE(c.EditSelected());
  Type("Clicked away");
  QTest::mouseClick(image->Handle(), Qt::LeftButton, {}, QPoint(190, 110));
  EXPECT_FALSE(c.IsEditing());
  EXPECT_EQ(B->Caption.str(), "Clicked away");
  EXPECT_EQ(c.SelectedIndex(), -1) << "the press on empty space deselected";
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));
  EXPECT_EQ(changes, 1);
}

TEST_F(Editing, ACompositionInProgressIsCommittedFirst) {
  ASSERT_TRUE(c.EditSelected());
  Type("ab");
  QInputMethodEvent preedit(QString("cd"), {});
  QApplication::sendEvent(Line(), &preedit);
  Key(Qt::Key_Return);
  EXPECT_EQ(B->Caption.str(), "abcd");
}

TEST_F(Editing, ClosesKeepingItsTextWhenDetachedOrAnotherCaptionIsPlaced) {
  ASSERT_TRUE(c.EditSelected());
  Type("Placed over");
  ASSERT_TRUE(c.PlaceAt(20, 90));
  EXPECT_FALSE(c.IsEditing());
  EXPECT_EQ(B->Caption.str(), "Placed over");
  EXPECT_TRUE(SameImage(Pixels(), RefScene(Snapshot(), c)));

  c.SetText("Third");
  ASSERT_TRUE(c.EditSelected());
  Type("Detached");
  c.SetAComponent(nullptr);
  EXPECT_FALSE(c.IsEditing());
  EXPECT_EQ(Shape(2)->Caption.str(), "Detached");
  EXPECT_FALSE(c.EditSelected()) << "no image";
}

TEST_F(Editing, UndoClosesItLeavingTheText) {
  ASSERT_TRUE(c.EditSelected());
  Type("Never");
  ASSERT_TRUE(c.Undo());
  EXPECT_FALSE(c.IsEditing());
  EXPECT_EQ(c.ShapeCount(), 1) << "the fixture's append undone";
  EXPECT_EQ(B->Caption.str(), "Beta");
}

TEST_F(Editing, TheImageDestroyedWhileEditing) {
  ASSERT_TRUE(c.EditSelected());
  Type("Gone");
  image.reset();
  EXPECT_FALSE(c.IsEditing());
  EXPECT_EQ(B->Caption.str(), "Gone");
  c.RedrawAll(); // draws nowhere (the sanitizer build checks)
  EXPECT_FALSE(c.EditSelected());
}

TEST_F(Editing, TheComponentDestroyedWhileEditing) {
  auto other = std::make_unique<TTestScribolant>(nullptr);
  other->SetAComponent(image.get());
  AddCaption(*other, "Mine", Point(20, 80), Point(60, 96), MakeFont(-12, clRed));
  other->GetShape(0)->Selected = true;
  other->CurrentShape = other->GetShape(0);
  ASSERT_TRUE(other->EditSelected());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
  other.reset();
  for (QLineEdit* line : image->Handle()->findChildren<QLineEdit*>())
    EXPECT_FALSE(line->isVisible());
  Key(Qt::Key_Delete);
  QTest::mouseClick(image->Handle(), Qt::LeftButton, {}, QPoint(190, 110));
}

TEST_F(Editing, TheSecondPressOfADoubleClickOpensItWhenAsked) {
  const TShiftState twice{ssLeft, ssDouble};
  c.ImageMouseDown(image.get(), mbLeft, twice, 120, 68);
  c.ImageMouseUp(image.get(), mbLeft, {}, 120, 68);
  EXPECT_FALSE(c.IsEditing()) << "off by default";
  c.SetEditOnDoubleClick(true);
  c.ImageMouseDown(image.get(), mbLeft, {ssLeft}, 20, 15);
  c.ImageMouseUp(image.get(), mbLeft, {}, 20, 15);
  EXPECT_FALSE(c.IsEditing()) << "a single click";
  c.ImageMouseDown(image.get(), mbLeft, twice, 20, 15);
  EXPECT_FALSE(c.IsEditing()) << "not while the button is held";
  c.ImageMouseUp(image.get(), mbLeft, {}, 20, 15);
  ASSERT_TRUE(c.IsEditing());
  EXPECT_EQ(Line()->text(), "Alpha");
  Key(Qt::Key_Escape);
  c.ImageMouseDown(image.get(), mbLeft, twice, 190, 110);
  c.ImageMouseUp(image.get(), mbLeft, {}, 190, 110);
  EXPECT_FALSE(c.IsEditing()) << "on empty space";
  c.ImageMouseDown(image.get(), mbLeft, {ssLeft}, 20, 15);
  c.ImageMouseUp(image.get(), mbLeft, {}, 20, 15);
  c.ImageMouseDown(image.get(), mbLeft, twice, 20, 15);
  c.ImageMouseMove(image.get(), {ssLeft}, 50, 45);
  c.ImageMouseUp(image.get(), mbLeft, {}, 50, 45);
  EXPECT_FALSE(c.IsEditing()) << "a second press that dragged the caption is a move";
  ASSERT_EQ(c.GetShapeText(c.SelectedIndex()), "Alpha");
  EXPECT_EQ(c.Shapes[std::size_t(c.SelectedIndex())]->GetPoint(0), Point(40, 40));
}

} // namespace
