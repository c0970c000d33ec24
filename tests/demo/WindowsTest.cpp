/*
 * Real clicks drive the demo's main window, its modal viewer, its About window and the message box
 * for an escaped error. A click that opens a modal window returns only after that window has
 * closed, so a ModalAnswerer holding the callback for the window is created before the click. The
 * callbacks store grabs and flags in local variables, and most expectations on them follow once
 * the click has returned. The tests also compare the main window's picture and captions before and
 * after, since a visit to another window must leave them alone.
 */
#include "DemoFixture.h"
#include "ImageCompare.h"
#include "ModalAnswerer.h"

#include <Scribolant/Bitmap.h>
#include <Scribolant/ErrorReport.h>
#include <Scribolant/Exceptions.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

using namespace Scribolant;

namespace {
// Grabs are brought to one pixel format so that comparing two of them with == compares colours and
// not formats.
QImage Shown(TForm* form) {
  return form->Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The viewer's client area below its buttons, where a copy of the picture lands.
constexpr int BelowButtons = 41;
// Rows 41 to 224 are cut from the viewer and from the picture alike, so a match also proves that
// the copy lands at the same coordinates, without an offset.
QImage PictureArea(const QImage& image) {
  return image.copy(0, BelowButtons, 300, 225 - BelowButtons);
}

// Clicks a viewer button and answers its message box; `beforeAnswer` looks at the viewer while
// the box is open.
TShownMessage PressViewerButton(TControl* button, const std::function<void()>& beforeAnswer) {
  // Filled while the click below is still waiting for the box, so it is complete when it is
  // returned.
  TShownMessage shown;
  ModalAnswerer inner({[&](QWidget* box) {
    // Must run before ReadMessage answers the box, or the viewer would be seen after the dismissal
    // instead of before it.
    beforeAnswer();
    ReadMessage(shown)(box);
  }});
  QTest::mouseClick(button->Handle(), Qt::LeftButton);
  EXPECT_EQ(inner.Answered(), 1);
  return shown;
}

TEST_F(DemoWindows, ViewerCopiesTheCurrentPictureOrTheSnapshotAfterItsMessage) {
  PlaceCaption(QPoint(10, 20));
  PlaceCaption(QPoint(10, 120));
  const QImage current = Picture();
  const QImage stored = StoredPicture();
  // If both pictures were alike in this area, a button that copied the wrong one would still pass.
  ASSERT_NE(PictureArea(current), PictureArea(stored));
  const TMyScribolant* c = Form1->MyScribolant1;
  const int captions = c->ShapeCount(), selected = c->SelectedIndex();

  QImage emptyViewer, whileFirstMessage, afterCopy, whileSecondMessage, afterSnapshot;
  TShownMessage first, second;
  // Starts as true so that a viewer that never opens, and so never runs the callback, fails the
  // check below.
  bool mainTookInput = true;
  ModalAnswerer outer({[&](QWidget* viewer) {
    // An unexpected window is closed as well, because the click on the main window would otherwise
    // never return.
    if (viewer != Form3->Handle()) {
      ADD_FAILURE() << "the viewer did not open";
      viewer->close();
      return;
    }
    mainTookInput = !Form3->Handle()->isModal();
    emptyViewer = Shown(Form3);
    first = PressViewerButton(Form3->BitBtn1, [&] { whileFirstMessage = Shown(Form3); });
    afterCopy = Shown(Form3);
    second = PressViewerButton(Form3->BitBtn2, [&] { whileSecondMessage = Shown(Form3); });
    afterSnapshot = Shown(Form3);
    // Ends the modal loop, which lets the click that opened the viewer return.
    Form3->Handle()->close();
  }});
  Click(Form1->BitBtn7);
  EXPECT_EQ(outer.Answered(), 1);
  EXPECT_FALSE(mainTookInput);
  EXPECT_FALSE(Form3->Visible());

  EXPECT_EQ(first.Text, "Canvas.CopyRect(b,Form1.image1.canvas,a);");
  EXPECT_EQ(second.Text, "Form1.MyScribolant1.GetTImage()");
  // Nothing is drawn until the message is dismissed.
  EXPECT_EQ(whileFirstMessage, emptyViewer);
  EXPECT_TRUE(SameImage(PictureArea(afterCopy), PictureArea(current)));
  EXPECT_EQ(whileSecondMessage, afterCopy);
  EXPECT_TRUE(SameImage(PictureArea(afterSnapshot), PictureArea(stored)));
  // Right of the picture the viewer shows its plain face.
  EXPECT_EQ(afterSnapshot.copy(300, BelowButtons, 400, 225),
            emptyViewer.copy(300, BelowButtons, 400, 225));

  // Back in the main window nothing changed.
  EXPECT_TRUE(SameImage(Picture(), current));
  EXPECT_EQ(c->ShapeCount(), captions);
  EXPECT_EQ(c->SelectedIndex(), selected);
  EXPECT_EQ(c->ShapeTool(), SpText);
  EXPECT_TRUE(Form1->SpeedButton7->Down());

  // Shown again, the viewer has forgotten what was drawn on it.
  QImage reopened;
  // The second opening is compared with emptyViewer, grabbed at the first opening before either
  // button was pressed.
  ModalAnswerer again({[&](QWidget*) {
    reopened = Shown(Form3);
    Form3->Handle()->close();
  }});
  Click(Form1->BitBtn7);
  EXPECT_EQ(reopened, emptyViewer);
}

TEST_F(DemoWindows, AboutOpensModallyAndClosesWithItsButtonOrCloseBox) {
  PlaceCaption(QPoint(10, 20));
  const QImage current = Picture();
  // Both ways of closing must give mrCancel, and neither may end the program as closing the main
  // window does.
  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "Close button" : "close box");
    bool opened = false;
    ModalAnswerer answerer({[&](QWidget* w) {
      opened = w == AboutBox->Handle();
      if (byButton)
        QTest::mouseClick(AboutBox->BitBtn1->Handle(), Qt::LeftButton);
      else
        w->close();
    }});
    Click(Form1->BitBtn3);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_EQ(AboutBox->ModalResult(), mrCancel);
  }
  EXPECT_TRUE(Form1->Visible());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(SameImage(Picture(), current));
  EXPECT_EQ(Form1->MyScribolant1->ShapeCount(), 1);
  EXPECT_EQ(Form1->MyScribolant1->SelectedIndex(), 0);
  EXPECT_TRUE(Form1->SpeedButton7->Down());
}

TEST_F(DemoWindows, CloseButtonClosesTheMainWindowAndEndsTheProgram) {
  Click(Form1->BitBtn2);
  EXPECT_FALSE(Form1->Visible());
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(DemoWindows, AnEscapedErrorIsShownInAMessageBoxAndTheWindowsStay) {
  PlaceCaption(QPoint(10, 20));
  const QImage current = Picture();
  // The current reporter is taken out before Initialize and put back after the click, so that the
  // error raised in between reaches a message box.
  TErrorReporter recorder = SetErrorReporter(nullptr);
  Application->Initialize();
  QMessageBox* box = nullptr;
  QString title, text;
  ModalAnswerer answerer({[&](QWidget* w) {
    // Title and text are copied while the box is open. Afterwards the pointer is only compared
    // with null, never followed, as the box may be gone.
    box = qobject_cast<QMessageBox*>(w);
    title = w->windowTitle();
    if (box) text = box->text();
    w->close();
  }});
  // An error escaping a handler called by the toolkit.
  Form1->BitBtn1->SetOnClick(
      TNotifyEvent([](TObject*) { throw Exception("Something went wrong"); }));
  Click(Form1->BitBtn1);
  SetErrorReporter(recorder);
  EXPECT_NE(box, nullptr);
  EXPECT_EQ(title, "ScribolantDemo");
  EXPECT_EQ(text, "Something went wrong");
  EXPECT_TRUE(Form1->Visible());
  EXPECT_TRUE(SameImage(Picture(), current));
  EXPECT_EQ(Form1->MyScribolant1->ShapeCount(), 1);
}
} // namespace
