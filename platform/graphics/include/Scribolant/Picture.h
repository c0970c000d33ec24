#pragma once
#include <Scribolant/Graphic.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBitmap;

// A picture of another format than a bitmap, such as a JPEG: it can be shown, not drawn on.
class TJPEGImage : public TGraphic {
public:
  TJPEGImage();
  ~TJPEGImage() override;
  int Width() const override;
  int Height() const override;
  void LoadFromFile(const std::string& path);
  const QImage& Image() override { return *FImage; }

private:
  std::unique_ptr<QImage> FImage;
};

// What an image control shows: nothing, a bitmap, or a picture of another format.
//
// A bitmap that the picture stops holding is kept, unseen, as long as the picture lives: whoever
// was given its canvas may still draw on it, and must not draw on freed memory.
class TPicture {
public:
  TPicture();
  ~TPicture();

  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // The graphic when it is a bitmap, else none.
  TBitmap* Bitmap() const;
  // Loads a file or a Qt resource (":/name"): a JPEG becomes a TJPEGImage, any other picture a
  // TBitmap. Throws EInvalidGraphic when it cannot be read.
  void LoadFromFile(const std::string& path);

  // Called after the picture or its pixels changed, with the rectangle of the graphic's pixels that
  // changed; another graphic passes the whole of the new one.
  std::function<void(const TRect&)> OnChange;

private:
  std::unique_ptr<TGraphic> FGraphic;
  std::vector<std::unique_ptr<TGraphic>> FRetired;
};
