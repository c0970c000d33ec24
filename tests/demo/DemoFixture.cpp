#include "DemoFixture.h"

#include <Scribolant/Bitmap.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {
int Argc = 1;
char Name[] = "demo_windows_test";
char* Argv[] = {Name, nullptr};

// Sent directly, so the widget has handled the event on return. The last argument is the state
// after the event: a press has the left button in it, a release does not.
void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
} // namespace

void DemoWindows::SetUp() {
  FApplication = std::make_unique<TApplication>(Argc, Argv);
  Application->SetTitle("ScribolantDemo");
  Application->CreateForm(Form1);
  Application->CreateForm(AboutBox);
  Application->CreateForm(Form3);
  Form1->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Handle()));
}

void DemoWindows::TearDown() {
  // The form pointers stay set while the application is destroyed and are cleared afterwards, so
  // none is left over for the next test.
  FApplication.reset();
  Form1 = nullptr;
  AboutBox = nullptr;
  Form3 = nullptr;
}

void DemoWindows::Click(TControl* control) {
  QTest::mouseClick(control->Handle(), Qt::LeftButton);
}

void DemoWindows::DragOnPicture(QPoint from, QPoint to) {
  QWidget* w = Form1->Image1->Handle();
  SendMouse(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void DemoWindows::PlaceCaption(QPoint at) {
  Click(Form1->SpeedButton7);
  DragOnPicture(at, at + QPoint(30, 15));
}

void DemoWindows::PickAt(QPoint at) {
  Click(Form1->SelectBtn);
  DragOnPicture(at, at);
}

void DemoWindows::Key(Qt::Key key, Qt::KeyboardModifiers mods) {
  QWidget* to = QApplication::focusWidget();
  ASSERT_NE(to, nullptr);
  QTest::keyClick(to, key, mods);
}

void TwoCaptionsInTheWindow::SetUp() {
  DemoWindows::SetUp();
  c = Form1->MyScribolant1;
  PlaceCaption(QPoint(20, 30));
  PlaceCaption(QPoint(60, 120));
  PickAt(QPoint(25, 35));
  ASSERT_EQ(c->SelectedIndex(), 0);
}

QImage DemoWindows::Picture() {
  // One pixel format, so that comparing images compares colours.
  return Form1->Image1->Picture()->Bitmap()->Pixels().convertToFormat(QImage::Format_RGB32);
}

QImage DemoWindows::StoredPicture() {
  return QImage(":/ScribolantDemo/picture.bmp").convertToFormat(QImage::Format_RGB32);
}
