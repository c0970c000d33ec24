// The image control in a plain Qt program: no TApplication, no TForm, its widget in a QLayout.
// Whoever owns the image owns the widget; either may be deleted first.
#include <Scribolant/Bitmap.h>
#include <Scribolant/Image.h>
#include <Scribolant/KeyPress.h>

#include "DetailedPicture.h"
#include "ImageCompare.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Records the removal notices it is given.
class TWatcher : public TComponent {
public:
  TWatcher() : TComponent(nullptr) {}
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    // Each notice is appended, repeats included, so comparing the whole vector shows how many
    // times the watcher was told as well as by which component.
    if (op == opRemove) removed.push_back(c);
  }
  std::vector<TComponent*> removed;
};

class QtHost : public testing::Test {
protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    // The tests expect the image's top at exactly 20, the label's height. Margins or spacing left
    // to the widget style would shift it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* above = new QLabel("A picture:");
    above->setFixedHeight(20);
    layout->addWidget(above);
    image = std::make_unique<TImage>(nullptr);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(160, 100);
    bitmap->Pixels() = DetailedPicture(160, 100);
    image->Picture()->SetGraphic(std::move(bitmap));
    image->Handle()->setFixedSize(160, 100);
    layout->addWidget(image->Handle());
    // The image has no owner and the watcher is unrelated to it, so it has to ask for the removal
    // notice itself.
    watcher.FreeNotification(image.get());
    window->show();
    // A fatal failure here skips the test's body, but TearDown still runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override {
    // The image goes while the window and the watcher both still exist, so its widget leaves a
    // live layout and its notice reaches a live object. Resetting an empty pointer does nothing,
    // so a test may already have deleted either one.
    image.reset();
    window.reset();
  }

  std::unique_ptr<QWidget> window;
  std::unique_ptr<TImage> image;
  TWatcher watcher;
};

TEST_F(QtHost, TheLayoutPlacesItAndItShowsThePictureAndReportsTheMouse) {
  EXPECT_EQ(image->Top(), 20);
  EXPECT_EQ(image->Width(), 160);
  EXPECT_EQ(image->Height(), 100);
  EXPECT_TRUE(SameImage(image->Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                        DetailedPicture(160, 100)));
  std::vector<TPoint> downs;
  image->SetOnMouseDown(TMouseEvent(
      [&](TObject*, TMouseButton, TShiftState, int x, int y) { downs.push_back(Point(x, y)); }));
  // childAt takes window coordinates: (30, 60) is 40 rows below the image's top at 20, and mapFrom
  // turns it into (30, 40) in the widget, the point the handler must report.
  QWidget* at = window->childAt(QPoint(30, 20 + 40));
  ASSERT_EQ(at, image->Handle());
  QTest::mouseClick(at, Qt::LeftButton, {}, at->mapFrom(window.get(), QPoint(30, 20 + 40)));
  EXPECT_EQ(downs, std::vector<TPoint>{Point(30, 40)}) << "in the image's own pixels";
}

TEST_F(QtHost, DeletingTheImageTakesItsWidgetOutOfTheLayout) {
  // QPointer becomes null when its widget is destroyed, so this tells deletion from mere hiding or
  // removal from the layout.
  QPointer<QWidget> widget = image->Handle();
  image.reset();
  EXPECT_TRUE(widget.isNull());
  EXPECT_EQ(window->layout()->count(), 1);
  EXPECT_EQ(watcher.removed.size(), 1u);
}

TEST_F(QtHost, DeletingTheWindowFirstLeavesTheImageRemovedButSafe) {
  // Kept as an address to compare with. After the final reset it must not be dereferenced.
  TImage* raw = image.get();
  window.reset(); // deletes the image's widget with it
  EXPECT_EQ(image->Handle(), nullptr);
  EXPECT_EQ(image->Width(), 0);
  EXPECT_EQ(watcher.removed, std::vector<TComponent*>{raw}) << "told once, as if removed";
  EXPECT_EQ(image->Picture()->Bitmap()->Width(), 160) << "the picture stays";
  image->Canvas()->Rectangle(0, 0, 10, 10);

  // A component that asks anew is told again when the image itself goes.
  watcher.removed.clear();
  // The notice above used up the first request. Without this second one the last comparison would
  // find an empty list.
  watcher.FreeNotification(image.get());
  image.reset();
  EXPECT_EQ(watcher.removed, std::vector<TComponent*>{raw});
}

// What a Qt host hands to HandleKey: the windows' key codes and shift state.
TEST(KeyPressOf, GivesTheWindowsCodesOfAToolkitKeyEvent) {
  struct TCase {
    Qt::Key QtKey;
    Qt::KeyboardModifiers Mods;
    TKeyCode Key;
    TShiftState Shift;
  };
  const std::vector<TCase> cases = {
      {Qt::Key_Delete, Qt::NoModifier, VK_DELETE, {}},
      {Qt::Key_Left, Qt::ShiftModifier, VK_LEFT, {ssShift}},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 'Z', {ssCtrl, ssShift}},
      {Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier, 'Y', {ssCtrl, ssAlt}},
      {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE, {}},
      {Qt::Key_F5, Qt::NoModifier, TKeyCode(VK_F1 + 4), {}},
      {Qt::Key_Eacute, Qt::NoModifier, 0, {}},
  };
  for (const TCase& k : cases) {
    // The event is built and converted directly, never sent, so no widget or focus is involved.
    const QKeyEvent e(QEvent::KeyPress, k.QtKey, k.Mods);
    const TKeyPress got = KeyPressOf(e);
    EXPECT_EQ(got.Key, k.Key) << k.QtKey;
    EXPECT_TRUE(got.Shift == k.Shift) << k.QtKey;
  }
}

} // namespace
