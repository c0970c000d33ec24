#include <Scribolant/Bitmap.h>

#include "PictureFile.h"
#include "QtBridge.h"
#include "Retirement.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace Scribolant;
using namespace Scribolant::Internal;

namespace {
constexpr QImage::Format SurfaceFormat = QImage::Format_RGB32;

// Every bitmap's pixels start on a page boundary, so that the rows of two bitmaps of one width
// lie at the same offset within a page. The C library's block copy is many times slower (17 to
// 28 times, for copies of 2 KB to 512 KB) when the destination lies a few bytes past the source
// modulo 4096; two buffers that the heap hands out one after the other land just there when
// their size is a multiple of 4096, as a 1920 x 1080 picture's is. At equal offsets it runs at
// full speed.
constexpr std::size_t PixelAlignment = 4096;

void FreePixels(void* pixels) {
  std::free(pixels);
}

// A width x height surface (both > 0) on page-aligned memory of its own, rows packed; a null
// image when the size cannot be allocated.
QImage NewSurface(int width, int height) {
  std::size_t bytes = 0;
  if (__builtin_mul_overflow(std::size_t(width), std::size_t(height), &bytes) ||
      __builtin_mul_overflow(bytes, std::size_t(4), &bytes) ||
      bytes > std::size_t(std::numeric_limits<qsizetype>::max()) - PixelAlignment)
    return QImage();
  const std::size_t rounded = (bytes + PixelAlignment - 1) / PixelAlignment * PixelAlignment;
  void* pixels = std::aligned_alloc(PixelAlignment, rounded);
  if (!pixels) return QImage();
  QImage image(static_cast<uchar*>(pixels), width, height, qsizetype(width) * 4, SurfaceFormat,
               FreePixels, pixels);
  if (image.isNull()) std::free(pixels); // refused: the image did not take the memory
  return image;
}

// Copies the top-left w x h pixels of one surface of the surface format into another.
void CopyTopLeft(QImage& to, const QImage& from, int w, int h) {
  for (int y = 0; y < h; ++y)
    std::memcpy(to.scanLine(y), from.constScanLine(y), std::size_t(w) * 4);
}

// The picture (not null) in the surface format, on memory of its own where it can be had, its
// transparent pixels laid on white as a viewer shows them on a white page.
QImage AsSurface(const QImage& picture) {
  QImage opaque;
  if (picture.hasAlphaChannel()) {
    opaque = QImage(picture.size(), SurfaceFormat);
    opaque.fill(Qt::white);
    QPainter p(&opaque);
    p.drawImage(0, 0, picture);
  } else {
    opaque = picture.convertToFormat(SurfaceFormat);
  }
  QImage own = NewSurface(opaque.width(), opaque.height());
  if (own.isNull()) return opaque; // the toolkit's memory, when no page-aligned block is to be had
  CopyTopLeft(own, opaque, opaque.width(), opaque.height());
  return own;
}
} // namespace

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()), FCanvas(std::make_unique<TCanvas>()) {
  Rebind();
}

TBitmap::~TBitmap() {
  FCanvas->BindSurface(nullptr, nullptr);
  AccountPixelBytes(FAccountedBytes, 0);
  if (FCanvasHandedOut) RetireCanvas(std::move(FCanvas));
}

TCanvas* TBitmap::Canvas() {
  FCanvasHandedOut = true;
  return FCanvas.get();
}

int TBitmap::Width() const {
  return FImage->isNull() ? FWidth : FImage->width();
}
int TBitmap::Height() const {
  return FImage->isNull() ? FHeight : FImage->height();
}

void TBitmap::Rebind() {
  Account();
  FCanvas->BindSurface(
      FImage.get(),
      [this](const TRect& area) {
        if (OnChange) OnChange(area);
      },
      {}, [this] { Conform(); });
}

void TBitmap::Account() {
  const std::size_t bytes = FImage->isNull() ? 0 : std::size_t(FImage->sizeInBytes());
  AccountPixelBytes(FAccountedBytes, bytes);
  FAccountedBytes = bytes;
}

void TBitmap::Conform() {
  if (FImage->isNull() || FImage->format() == SurfaceFormat) return;
  FCanvas->Flush();
  *FImage = AsSurface(*FImage); // the same image object: the canvas keeps its surface
  Account();
  if (OnChange) OnChange(Rect(0, 0, Width(), Height()));
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  Conform();
  if (width == Width() && height == Height()) return;
  FCanvas->Flush();
  auto image = std::make_unique<QImage>();
  if (width > 0 && height > 0) {
    *image = NewSurface(width, height);
    image->fill(Qt::white);
    CopyTopLeft(*image, *FImage, std::min(width, FImage->width()),
                std::min(height, FImage->height()));
  }
  FImage = std::move(image);
  FWidth = width;
  FHeight = height;
  Rebind();
  if (OnChange) OnChange(Rect(0, 0, Width(), Height()));
}

void TBitmap::LoadFromFile(const std::string& path) {
  QImage own = AsSurface(ReadPictureFile(path));
  FCanvas->Flush();
  FImage = std::make_unique<QImage>(std::move(own));
  FWidth = FImage->width();
  FHeight = FImage->height();
  Rebind();
  if (OnChange) OnChange(Rect(0, 0, Width(), Height()));
}

void TBitmap::Assign(TBitmap& source) {
  if (&source == this) return;
  source.FCanvas->Flush();
  SetSize(source.Width(), source.Height());
  FCanvas->Flush();
  CopyTopLeft(*FImage, *source.FImage, std::min(FImage->width(), source.FImage->width()),
              std::min(FImage->height(), source.FImage->height()));
  if (OnChange) OnChange(Rect(0, 0, Width(), Height()));
}

const QImage& TBitmap::Image() {
  Conform();
  return *FImage;
}

QImage& TBitmap::Pixels() {
  FCanvas->Flush();
  Conform();
  return *FImage;
}
