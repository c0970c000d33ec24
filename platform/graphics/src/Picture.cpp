/*
 * Holds one graphic at a time and passes its change reports on to the picture's own OnChange; a
 * JPEG image is kept decoded as 32-bit RGB.
 */
#include <Scribolant/Picture.h>

#include "PictureFile.h"
#include <Scribolant/Bitmap.h>

#include <QImage>

using namespace Scribolant;
using namespace Scribolant::Internal;

TJPEGImage::TJPEGImage() : FImage(std::make_unique<QImage>()) {}
TJPEGImage::~TJPEGImage() = default;
int TJPEGImage::Width() const {
  return FImage->width();
}
int TJPEGImage::Height() const {
  return FImage->height();
}

void TJPEGImage::LoadFromFile(const std::string& path) {
  *FImage = ReadPictureFile(path).convertToFormat(QImage::Format_RGB32);
  if (OnChange) OnChange(Rect(0, 0, Width(), Height()));
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
  // The graphic held so far goes at once, and its pixels with it.
  if (FGraphic) FGraphic->OnChange = nullptr;
  FGraphic = std::move(graphic);
  if (FGraphic)
    FGraphic->OnChange = [this](const TRect& area) {
      if (OnChange) OnChange(area);
    };
  // Reports the whole new graphic, or an empty rectangle when null was passed to clear it.
  if (OnChange)
    OnChange(FGraphic ? Rect(0, 0, FGraphic->Width(), FGraphic->Height()) : Rect(0, 0, 0, 0));
}

TBitmap* TPicture::Bitmap() const {
  // Null when there is no graphic or it is of another kind.
  return dynamic_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const std::string& path) {
  auto bitmap = std::make_unique<TBitmap>();
  // Loaded before the swap, so if this throws the picture keeps its present graphic.
  bitmap->LoadFromFile(path);
  SetGraphic(std::move(bitmap));
}
