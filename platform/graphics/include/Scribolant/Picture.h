#pragma once
#include <Scribolant/Graphic.h>

#include <functional>
#include <memory>
#include <string>

class TBitmap;

// A picture that can be shown, not drawn on. Loading a file into a picture makes a bitmap of it
// whatever its format; a host may still give a picture one of these (SetGraphic).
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
// A graphic that the picture stops holding, or holds when it is destroyed, is destroyed with its
// pixels at once; a canvas that a bitmap handed out stays valid, bound to no surface (TBitmap).
class TPicture {
public:
  TPicture();
  ~TPicture();

  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // The graphic when it is a bitmap, else none.
  TBitmap* Bitmap() const;
  // Loads a file or a Qt resource (":/name") of any format the toolkit reads as a new TBitmap,
  // transparent pixels laid on white. Throws EInvalidGraphic, naming the file and the reason, when
  // it cannot be loaded (missing, unreadable, empty, not a picture, cut short, damaged); the
  // picture is then unchanged.
  void LoadFromFile(const std::string& path);

  // Called after the picture or its pixels changed, with the rectangle of the graphic's pixels that
  // changed; another graphic passes the whole of the new one.
  std::function<void(const TRect&)> OnChange;

private:
  std::unique_ptr<TGraphic> FGraphic;
};
