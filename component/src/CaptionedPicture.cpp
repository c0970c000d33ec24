#include <Scribolant/Scribolant.h>

// The picture as the user means it: the snapshot with every caption on it, and none of the marks
// of editing (handles, outlines). Drawn on a bitmap of the component's own, never on the screen.

namespace {
// Lends a caption to another canvas, unselected, for one drawing; gives it back in any case.
class TLent {
public:
  TLent(TMyShape& Shape, TCanvas* Canvas)
      : FShape(Shape), FCanvas(Shape.Canvas), FSelected(Shape.Selected) {
    Shape.Canvas = Canvas;
    Shape.Selected = false;
  }
  ~TLent() {
    FShape.Canvas = FCanvas;
    FShape.Selected = FSelected;
  }
  TLent(const TLent&) = delete;
  TLent& operator=(const TLent&) = delete;

private:
  TMyShape& FShape;
  TCanvas* FCanvas;
  bool FSelected;
};
} // namespace

std::unique_ptr<TBitmap> TMyScribolant::GetCaptionedPicture() {
  // The bitmap drawn on stays with the component, so that its canvas is handed out once.
  if (!FPictureOut) FPictureOut = std::make_unique<TBitmap>();
  FPictureOut->Assign(*Snapshot);
  TCanvas* canvas = FPictureOut->Canvas();
  // As RedrawAll draws on the picture: the captions drawn there, from the last to the first.
  for (auto it = Shapes.rbegin(); it != Shapes.rend(); ++it) {
    if (!ImageCanvas || (*it)->Canvas != ImageCanvas) continue;
    TLent lent(**it, canvas);
    (*it)->Draw();
  }
  auto picture = std::make_unique<TBitmap>();
  picture->Assign(*FPictureOut);
  return picture;
}
