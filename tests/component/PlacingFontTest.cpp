// A caption placed while the settings change under the held button: it is drawn in the font it
// took at the press, so its box must be measured in that font too, whatever the component's font
// is at the release. Checked on the box, on a click on the far end of the drawn text, and on the
// picture after a delete.
#include "TestKit.h"

#include <QRect>
#include <functional>
#include <vector>

namespace {

struct TSettingChange {
  const char* name;
  std::function<void(TMyScribolant&)> change;
};

const std::vector<TSettingChange> SettingChanges = {
    {"FontSize",
     [](TMyScribolant& c) {
       const TFont f = MakeFont(-10, clRed);
       c.SetFont(&f);
     }},
    {"FontFace",
     [](TMyScribolant& c) {
       const TFont f = MakeFont(-30, clRed, "Liberation Sans Narrow");
       c.SetFont(&f);
     }},
    {"FontColour",
     [](TMyScribolant& c) {
       const TFont f = MakeFont(-30, clBlue);
       c.SetFont(&f);
     }},
    {"Text", [](TMyScribolant& c) { c.SetText("Other words"); }},
    {"Shadow", [](TMyScribolant& c) { c.SetShadow(true); }},
};

// Where the picture differs from the snapshot.
QRect Drawn(const QImage& picture, const QImage& snapshot) {
  QRect r;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != snapshot.pixel(x, y)) r |= QRect(x, y, 1, 1);
  return r;
}

class PlacingFont : public SettingsReset, public testing::WithParamInterface<TSettingChange> {
public:
  void SetUp() override {
    SettingsReset::SetUp();
    image = MakeImage(260, 100);
    c.SetShapeTool(SpText);
    c.SetAComponent(image.get());
    const TFont big = MakeFont(-30, clRed);
    c.SetFont(&big);
  }
  std::unique_ptr<TImage> image;
  TTestScribolant c{nullptr};
};

TEST_P(PlacingFont, TheBoxIsMeasuredInTheCaptionsOwnFont) {
  const QImage snapshot = c.GetTImage()->Pixels().copy();
  const TFont pressed = *c.Font();
  c.HandleMouseDown(mbLeft, {}, 20, 30);
  c.HandleMouseMove({ssLeft}, 40, 50);
  GetParam().change(c);
  c.HandleMouseMove({ssLeft}, 60, 60);
  c.HandleMouseUp(mbLeft, {}, 60, 60);
  ASSERT_EQ(c.ShapeCount(), 1);
  TMyShape* caption = c.GetShape(0);
  EXPECT_EQ(caption->Caption.str(), c.Text());
  EXPECT_EQ(caption->Font->Name(), pressed.Name());
  EXPECT_EQ(caption->Font->Height(), pressed.Height());
  EXPECT_EQ(caption->Font->Color(), pressed.Color());

  // The box is the size of the text in the caption's own font, measured apart from the component.
  TCanvas loose;
  loose.SetFont(caption->Font.get());
  const std::string text = caption->Caption.str();
  EXPECT_EQ(caption->GetPoint(0), Point(20, 30));
  EXPECT_EQ(caption->GetPoint(1), Point(20 + loose.TextWidth(text), 30 + loose.TextHeight(text)));

  // A click on the far end of the text as drawn picks it.
  c.SetShapeTool(SpSelecting);
  c.HandleMouseDown(mbLeft, {}, 250, 95); // on empty space: nothing selected, no handles
  c.HandleMouseUp(mbLeft, {}, 250, 95);
  c.SetShadow(false);
  const QRect drawn = Drawn(PictureOf(image.get()), snapshot);
  ASSERT_FALSE(drawn.isEmpty());
  c.HandleMouseDown(mbLeft, {}, drawn.right(), drawn.center().y());
  c.HandleMouseUp(mbLeft, {}, drawn.right(), drawn.center().y());
  EXPECT_EQ(c.SelectedIndex(), 0) << "pressed at (" << drawn.right() << "," << drawn.center().y()
                                  << ")";

  // Deleted, it leaves the picture as it was.
  EXPECT_TRUE(c.DeleteShape(0));
  EXPECT_TRUE(SameImage(PictureOf(image.get()), snapshot));
}

INSTANTIATE_TEST_SUITE_P(BetweenPressAndRelease, PlacingFont, testing::ValuesIn(SettingChanges),
                         [](const testing::TestParamInfo<TSettingChange>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
