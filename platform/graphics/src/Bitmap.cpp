#include <Scribolant/Bitmap.h>

#include "QtBridge.h"
#include "Retirement.h"
#include <Scribolant/Exceptions.h>

#include <QImage>
#include <QImageReader>

using namespace Scribolant;
using namespace Scribolant::Internal;

namespace {
constexpr QImage::Format SurfaceFormat = QImage::Format_RGB32;
}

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
  const std::size_t bytes = FImage->isNull() ? 0 : std::size_t(FImage->sizeInBytes());
  AccountPixelBytes(FAccountedBytes, bytes);
  FAccountedBytes = bytes;
  FCanvas->BindSurface(FImage->isNull() ? nullptr : FImage.get(), [this] {
    if (OnChange) OnChange();
  });
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == Width() && height == Height()) return;
  FCanvas->Flush();
  auto image = std::make_unique<QImage>();
  if (width > 0 && height > 0) {
    *image = QImage(width, height, SurfaceFormat);
    image->fill(Qt::white);
    const int w = std::min(width, FImage->width()), h = std::min(height, FImage->height());
    for (int y = 0; y < h; ++y)
      std::memcpy(image->scanLine(y), FImage->constScanLine(y), std::size_t(w) * 4);
  }
  FImage = std::move(image);
  FWidth = width;
  FHeight = height;
  Rebind();
  if (OnChange) OnChange();
}

void TBitmap::LoadFromFile(const std::string& path) {
  QImageReader reader(QString::fromLocal8Bit(path.c_str()));
  QImage loaded = reader.read();
  if (loaded.isNull())
    throw EInvalidGraphic("Cannot load the picture " + path + ": " +
                          reader.errorString().toStdString());
  FCanvas->Flush();
  FImage = std::make_unique<QImage>(loaded.convertToFormat(SurfaceFormat));
  FWidth = FImage->width();
  FHeight = FImage->height();
  Rebind();
  if (OnChange) OnChange();
}

const QImage& TBitmap::Image() {
  return *FImage;
}

QImage& TBitmap::Pixels() {
  FCanvas->Flush();
  return *FImage;
}
