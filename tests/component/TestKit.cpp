/*
 * Builds the pictures, fonts and captions that the component tests start from, and the picture
 * they expect. An image from MakeImage has to be attached before AddCaption, which places its
 * caption on the component's image canvas. RefScene renders the captions' present state over a
 * snapshot using the process-wide shadow and colour settings, which SettingsReset therefore
 * restores around each test.
 */
#include "TestKit.h"

#include "QtBridge.h"

#include <algorithm>

void SettingsReset::SetUp() {
  HotColor = clGray;
  ShadowColor = clBlack;
  ShadowOn = false;
}

void SettingsReset::TearDown() {
  // Not the virtual SetUp: a derived fixture's would build its scene again.
  SettingsReset::SetUp();
}

std::unique_ptr<TImage> MakeImage(int w, int h) {
  auto image = std::make_unique<TImage>(nullptr);
  image->SetBounds(0, 0, w, h);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(w, h);
  bitmap->Pixels() = DetailedPicture(w, h);
  image->Picture()->SetGraphic(std::move(bitmap));
  return image;
}

QImage PictureOf(TImage* image) {
  return image->Picture()->Bitmap()->Pixels().copy();
}

TFont MakeFont(int height, TColor color, const std::string& name) {
  TFont f;
  f.SetName(name);
  f.SetHeight(height);
  f.SetColor(color);
  return f;
}

TMyText* AddCaption(TMyScribolant& c, const std::string& text, TPoint p0, TPoint p1,
                    const TFont& font) {
  auto t = PlacedCaption(c.GetImageCanvas(), text, p0, p1, &font, c.Pen());
  // Taken before the move empties t. The component owns the caption from then on, and the caller
  // only borrows it.
  TMyText* raw = t.get();
  c.AppendShape(std::move(t));
  return raw;
}

QImage RefScene(const QImage& snapshot, const TMyScribolant& c) {
  std::vector<TRefCaption> captions;
  for (int i = 0; i < c.ShapeCount(); ++i) {
    const TMyShape* s = c.GetShape(i);
    captions.push_back({s->GetPoint(0), s->GetPoint(1), s->Caption, *s->Font, s->Selected});
  }
  return RenderPicture(snapshot, captions, {ShadowOn, ShadowColor, HotColor});
}
