#pragma once
#include <Scribolant/Geometry.h>
#include <Scribolant/Object.h>

#include <functional>

class QImage;

// Something a picture can hold: a bitmap, or a picture of another format.
class TGraphic : public TObject {
public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The pixels to show; platform side.
  virtual const QImage& Image() = 0;
  // Called after the graphic's pixels changed, with the rectangle of them that changed; a change
  // of size or of every pixel passes the whole graphic.
  std::function<void(const TRect&)> OnChange;
};
