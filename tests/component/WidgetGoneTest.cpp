// The image's widget deleted first, as a Qt parent or layout deletes it: the component detaches
// as it does when the image goes, and the image may then be deleted in its turn.
#include "TestKit.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

TEST(WidgetGone, TheComponentDetachesAndTheImageGoesSafelyAfter) {
  auto window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  std::unique_ptr<TImage> image = MakeImage(120, 80);
  layout->addWidget(image->Handle());
  int ownDowns = 0;
  image->SetOnMouseDown(
      TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { ++ownDowns; }));
  TTestScribolant c(nullptr);
  c.SetShapeTool(SpText);
  c.SetAComponent(image.get());

  window.reset();
  EXPECT_EQ(c.AComponent(), nullptr);
  image->OnMouseDown()(image.get(), mbLeft, {}, 10, 10);
  EXPECT_EQ(ownDowns, 1) << "the image's own handler is back";
  EXPECT_EQ(c.GetPressState(), 0);
  image.reset();
  c.RedrawAll(); // on a canvas bound to no surface
}

} // namespace
