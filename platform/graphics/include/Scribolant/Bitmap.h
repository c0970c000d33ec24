#pragma once
#include <Scribolant/Canvas.h>
#include <Scribolant/Graphic.h>

#include <cstddef>
#include <memory>
#include <string>

// A 24-bit colour bitmap with a canvas that draws on it. A new bitmap is 0 x 0; growing it keeps
// the pixels it had at the top-left and makes the new ones white.
//
// A destroyed bitmap frees its pixels at once. The canvas it handed out outlives it: from then on
// the canvas is bound to no surface, so whoever still holds it draws nothing and can still
// measure text, for the rest of the process (a few hundred bytes each). A canvas that was never
// asked for goes with its bitmap. A host that shows many pictures in turn can load each into the
// same bitmap, which keeps its one canvas.
class TBitmap : public TGraphic {
public:
  TBitmap();
  ~TBitmap() override;

  int Width() const override;
  int Height() const override;
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }
  void SetSize(int width, int height);
  bool Empty() const { return Width() == 0 || Height() == 0; }

  // The same canvas for the bitmap's whole life.
  TCanvas* Canvas();

  // Loads a picture of any format the toolkit reads from a file or from a Qt resource (":/name"),
  // transparent pixels laid on white. Throws EInvalidGraphic "Cannot load the picture <path>:
  // <reason>." when it cannot (missing, unreadable, empty, not a picture, cut short, damaged); the
  // bitmap is then unchanged.
  void LoadFromFile(const std::string& path);
  // Takes the size and the pixels of another bitmap; this bitmap keeps its own canvas.
  void Assign(TBitmap& source);

  const QImage& Image() override;
  // The pixels, to be read or written directly by the platform, a host or a test. The canvas
  // draws on 32-bit RGB; pixels written in any other format (an image of another format assigned,
  // or converted in place) are converted back before the bitmap or its canvas next uses them,
  // transparent pixels laid on white. Pixels() itself answers them converted.
  QImage& Pixels();

private:
  void Rebind();
  void Account();
  // Puts pixels written in another format back into the canvas's format.
  void Conform();

  // The size while either side is 0 and there are no pixels; otherwise the pixels' size.
  int FWidth = 0;
  int FHeight = 0;
  std::unique_ptr<QImage> FImage;
  std::unique_ptr<TCanvas> FCanvas;
  bool FCanvasHandedOut = false; // then the canvas outlives the bitmap
  std::size_t FAccountedBytes = 0;
};
