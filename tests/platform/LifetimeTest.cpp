// What becomes of a bitmap's pixels and of its canvas when the bitmap goes: destroyed, replaced in
// a picture, or destroyed with its image control.
#include "ImageCompare.h"
#include "Retirement.h"
#include <Scribolant/Bitmap.h>
#include <Scribolant/Image.h>

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Scribolant;
using namespace Scribolant::Internal;

namespace {

TFont CaptionFont() {
  TFont font;
  font.SetName("DejaVu Sans");
  font.SetHeight(-17);
  return font;
}

// A canvas bound to no surface from the start, with the same font: what a retired canvas must
// measure like.
int LooseWidth(const std::string& text) {
  TCanvas loose;
  const TFont font = CaptionFont();
  loose.SetFont(&font);
  return loose.TextWidth(text);
}

struct Ending {
  const char* name;
  // Hands out the canvas of a 40 x 30 bitmap, then makes the bitmap go.
  std::function<TCanvas*(TImage& image)> handOutAndEnd;
};

TEST(CanvasLifetime, AHandedOutCanvasOutlivesItsBitmapBoundToNoSurface) {
  const Ending endings[] = {
      {"bitmap destroyed",
       [](TImage&) {
         auto bitmap = std::make_unique<TBitmap>();
         bitmap->SetSize(40, 30);
         return bitmap->Canvas();
       }},
      {"picture replaced",
       [](TImage& image) {
         TCanvas* canvas = image.Canvas();
         auto next = std::make_unique<TBitmap>();
         next->SetSize(40, 30);
         image.Picture()->SetGraphic(std::move(next));
         return canvas;
       }},
      {"picture cleared",
       [](TImage& image) {
         TCanvas* canvas = image.Canvas();
         image.Picture()->SetGraphic(nullptr);
         return canvas;
       }},
  };
  const TFont font = CaptionFont();
  TBitmap other;
  other.SetSize(40, 30);
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    TImage image(nullptr);
    image.SetBounds(0, 0, 40, 30);
    const std::size_t bytesBefore = PixelBytesInUse();
    TCanvas* canvas = ending.handOutAndEnd(image);
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->HasSurface());
    const QImage shown =
        image.Picture()->Bitmap() ? image.Picture()->Bitmap()->Pixels().copy() : QImage();
    const QImage untouched = other.Pixels().copy();

    // Under AddressSanitizer: none of this touches freed memory, and none of it reaches a picture.
    canvas->SetFont(&font);
    canvas->Pen()->SetMode(pmXor);
    canvas->Rectangle(0, 0, 40, 30);
    canvas->TextOut(2, 2, "Gone");
    canvas->CopyRect(Rect(0, 0, 40, 30), other.Canvas(), Rect(0, 0, 40, 30));
    other.Canvas()->CopyRect(Rect(0, 0, 40, 30), canvas, Rect(0, 0, 40, 30));
    EXPECT_EQ(canvas->Pixels(3, 3), -1);
    EXPECT_TRUE(SameImage(other.Pixels(), untouched));
    if (image.Picture()->Bitmap()) {
      EXPECT_TRUE(SameImage(image.Picture()->Bitmap()->Pixels(), shown));
    }

    // Measuring still works, as on any canvas without a surface.
    EXPECT_GT(canvas->TextWidth("Gone"), 0);
    EXPECT_EQ(canvas->TextWidth("Gone"), LooseWidth("Gone"));
    EXPECT_GT(canvas->TextHeight("Gone"), 0);

    // The pixels went at once: only the picture that replaced them, if any, is still held.
    const std::size_t remaining = image.Picture()->Bitmap() ? 40 * 30 * 4 : 0;
    EXPECT_LE(PixelBytesInUse(), bytesBefore + remaining);
  }
}

TEST(CanvasLifetime, ReplacingAPictureAThousandTimesKeepsMemoryBounded) {
  constexpr int Side = 1000;
  constexpr std::size_t OnePicture = std::size_t(Side) * Side * 4;
  TImage image(nullptr);
  image.SetBounds(0, 0, Side, Side);
  image.Canvas(); // a first picture: a blank bitmap of the control's size
  const std::size_t start = PixelBytesInUse();
  const std::size_t retiredBefore = RetiredCanvasCount();
  std::size_t most = start;
  for (int i = 0; i < 1000; ++i) {
    // Every other time a host draws on the picture through the image's canvas before replacing it:
    // that canvas outlives its bitmap, the other bitmaps' canvases go with them.
    if (i % 2 == 0) image.Canvas()->Rectangle(i % Side, 0, i % Side + 10, 10);
    auto next = std::make_unique<TBitmap>();
    next->SetSize(Side, Side);
    most = std::max(most, PixelBytesInUse());
    image.Picture()->SetGraphic(std::move(next));
    most = std::max(most, PixelBytesInUse());
  }
  EXPECT_LE(most, start + 2 * OnePicture) << "the old pixels go when the new ones come";
  EXPECT_LE(PixelBytesInUse(), start + 2 * OnePicture);
  EXPECT_EQ(PixelBytesInUse(), start) << "one picture of the same size, as at the start";
  EXPECT_EQ(RetiredCanvasCount() - retiredBefore, 500u)
      << "only canvases that were handed out are kept";
}

} // namespace
