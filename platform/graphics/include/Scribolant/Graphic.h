#pragma once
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
  // Called after the graphic's pixels changed.
  std::function<void()> OnChange;
};
