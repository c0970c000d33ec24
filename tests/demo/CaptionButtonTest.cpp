/*
 * Drives the buttons that read and change caption texts with real mouse clicks, while a
 * ModalAnswerer answers the boxes that the clicks open. A click does not return until its boxes
 * are closed, so the answers are queued before it and the results are checked after it. Fixed
 * cases go through MessageOf. Changes of the selected text run from a table, with one answer for
 * the input box and a second for the message box that may follow.
 */
#include "DemoFixture.h"
#include "ImageCompare.h"
#include "ModalAnswerer.h"

#include <QLineEdit>
#include <QTest>
#include <optional>

namespace {
// Clicks the button and answers the message box that it opens; nothing when none opens.
std::optional<TShownMessage> MessageOf(TControl* button) {
  TShownMessage shown;
  // The answerer must exist before the click, which blocks while the box is open. It writes into
  // shown by reference, so shown is declared first and outlives it.
  ModalAnswerer answerer({ReadMessage(shown)});
  QTest::mouseClick(button->Handle(), Qt::LeftButton);
  EXPECT_EQ(answerer.Unexpected(), 0);
  if (answerer.Answered() == 0) return std::nullopt;
  EXPECT_EQ(shown.Title, "ScribolantDemo");
  EXPECT_EQ(shown.Buttons, 1);
  return shown;
}

TEST_F(DemoWindows, GetSelectedTextShowsTheSelectedCaptionsTextOrAnEmptyMessage) {
  auto shown = MessageOf(Form1->BitBtn1);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Text, "");

  PlaceCaption(QPoint(10, 20));
  shown = MessageOf(Form1->BitBtn1);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Text, "Write text on TImage!");
}

// The buttons work on index 1, so one caption is not enough: with none or one, the first button
// shows an empty message and the second opens no box.
TEST_F(DemoWindows, GetAndSetNo1TextWorkOnTheSecondOldestCaption) {
  auto shown = MessageOf(Form1->BitBtn5);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Text, "");
  EXPECT_FALSE(MessageOf(Form1->BitBtn6));

  PlaceCaption(QPoint(10, 20));
  shown = MessageOf(Form1->BitBtn5);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Text, "");
  EXPECT_FALSE(MessageOf(Form1->BitBtn6));
  EXPECT_EQ(Form1->MyScribolant1->GetShapeText(0), "Write text on TImage!");

  Form1->Edit1->SetText("second");
  PlaceCaption(QPoint(10, 120));
  shown = MessageOf(Form1->BitBtn5);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Text, "second");

  for (int i = 0; i < 2; ++i) { // also when it already reads "NewText"
    shown = MessageOf(Form1->BitBtn6);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Text, "TextChanged!");
    EXPECT_EQ(Form1->MyScribolant1->GetShapeText(1), "NewText");
    EXPECT_EQ(Form1->MyScribolant1->GetShapeText(0), "Write text on TImage!");
  }
}

// How the test answers the input box.
enum TInputAnswer { Ok, OkByEnter, Cancel, Escape, CloseBox };

struct ChangeCase {
  const char* name;
  bool selected;     // a caption is selected
  const char* typed; // the text put into the edit box, or null to leave it
  TInputAnswer answer;
  const char* message; // the message shown, or null for none
  const char* caption; // the selected caption's text afterwards
};

// Cancelling or leaving the text as it was gives "Text not Changed!", while a difference in case
// alone counts as a change. Text typed with no caption selected gives no message. The last row
// leaves typed and caption null because the test body builds its texts.
const ChangeCase ChangeCases[] = {
    {"NothingSelectedOk", false, nullptr, Ok, "Text not Changed!", nullptr},
    {"NothingSelectedCancel", false, nullptr, Cancel, "Text not Changed!", nullptr},
    {"NothingSelectedTyped", false, "abc", Ok, nullptr, nullptr},
    {"SelectedCancel", true, "other", Cancel, "Text not Changed!", "Write text on TImage!"},
    {"SelectedEscape", true, "other", Escape, "Text not Changed!", "Write text on TImage!"},
    {"SelectedCloseBox", true, "other", CloseBox, "Text not Changed!", "Write text on TImage!"},
    {"SelectedOkUnedited", true, nullptr, Ok, "Text not Changed!", "Write text on TImage!"},
    {"SelectedCaseOnly", true, "write text on TImage!", OkByEnter, "TextChanged!",
     "write text on TImage!"},
    {"SelectedNewText", true, "Hello", Ok, "TextChanged!", "Hello"},
    {"SelectedLongerThan50", true, nullptr, Ok, "TextChanged!", nullptr},
};

// GoogleTest finds this by its name and prints the case's name in failures instead of the struct's
// bytes.
void PrintTo(const ChangeCase& k, std::ostream* os) {
  *os << k.name;
}

class ChangeSelectedText : public DemoWindows, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeSelectedText, AsksAndReports) {
  const ChangeCase& k = GetParam();
  TMyScribolant* c = Form1->MyScribolant1;
  // A std::string must not be built from a null pointer, so the table's nulls become empty
  // strings.
  std::string typed = k.typed ? k.typed : "";
  std::string expectedCaption = k.caption ? k.caption : "";
  const bool longText = std::string(k.name) == "SelectedLongerThan50";
  if (longText) {
    // The edit box is set before the caption is placed, since a caption takes its text at that
    // moment. Typing 50 x's and 10 digits gives 60 characters, of which the caption keeps 50: the
    // message reports a change although the caption reads as before.
    const std::string fifty(50, 'x');
    Form1->Edit1->SetText(fifty);
    typed = fifty + "0123456789";
    expectedCaption = fifty;
  }
  if (k.selected) PlaceCaption(QPoint(10, 20));
  const std::string initial = c->GetSelectedText();

  TInputBoxParts box;
  QString selectedAtStart;
  int maxLength = 0;
  TShownMessage shown;
  ModalAnswerer answerer({
      [&](QWidget* w) {
        box = InputBoxParts(w);
        // Without this the null pointers would be used below. Closing the box lets the click
        // return, so that the test fails instead of hanging.
        if (!box.Edit || !box.Ok || !box.Cancel) {
          ADD_FAILURE() << "the input box lacks its edit box or buttons";
          w->close();
          return;
        }
        // The selection is read before setText, which drops it.
        selectedAtStart = box.Edit->selectedText();
        maxLength = box.Edit->maxLength();
        if (k.typed || longText) box.Edit->setText(QString::fromLatin1(typed.c_str()));
        switch (k.answer) {
        case Ok:
          QTest::mouseClick(box.Ok, Qt::LeftButton);
          break;
        case OkByEnter:
          QTest::keyClick(box.Edit, Qt::Key_Return);
          break;
        case Cancel:
          QTest::mouseClick(box.Cancel, Qt::LeftButton);
          break;
        case Escape:
          QTest::keyClick(box.Edit, Qt::Key_Escape);
          break;
        case CloseBox:
          w->close();
          break;
        }
      },
      ReadMessage(shown),
  });
  Click(Form1->BitBtn4);

  EXPECT_EQ(answerer.Unexpected(), 0);
  EXPECT_EQ(box.Title, "Input Box");
  EXPECT_EQ(box.Prompt, "Prompt");
  EXPECT_EQ(selectedAtStart, QString::fromLatin1(initial.c_str()));
  EXPECT_EQ(maxLength, 255);
  // With no message due, the second answer stays in the queue and the input box alone is counted.
  if (k.message) {
    EXPECT_EQ(answerer.Answered(), 2);
    EXPECT_EQ(shown.Text, k.message);
    EXPECT_EQ(shown.Title, "ScribolantDemo");
  } else {
    EXPECT_EQ(answerer.Answered(), 1);
  }
  if (k.selected) {
    EXPECT_EQ(c->GetSelectedText(), expectedCaption);
  } else {
    EXPECT_EQ(c->ShapeCount(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeSelectedText, testing::ValuesIn(ChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                           return info.param.name;
                         });

// A change of case alone must redraw the caption. The picture is 300 by 225, so the strip that
// starts at 100 and is 125 high reaches its bottom edge.
TEST_F(DemoWindows, ChangedCaptionCaseShowsOnThePicture) {
  PlaceCaption(QPoint(10, 20));
  const QImage before = Picture();
  TShownMessage shown;
  ModalAnswerer answerer({
      [](QWidget* w) {
        TInputBoxParts box = InputBoxParts(w);
        box.Edit->setText("WRITE TEXT ON TIMAGE!");
        QTest::mouseClick(box.Ok, Qt::LeftButton);
      },
      ReadMessage(shown),
  });
  Click(Form1->BitBtn4);
  EXPECT_EQ(shown.Text, "TextChanged!");
  EXPECT_NE(Picture(), before);
  // Redrawn from the snapshot: below the caption nothing changed.
  EXPECT_TRUE(SameImage(Picture().copy(0, 100, 300, 125), StoredPicture().copy(0, 100, 300, 125)));
}
} // namespace
