#pragma once
// What the component tests share: a fixture that resets the process-wide drawing settings, a
// component with its press logic exposed, pictures to attach, and a reference painter that renders
// what the picture must look like without using the component's drawing code.
#include "DetailedPicture.h"
#include "ImageCompare.h"
#include "PlacedCaption.h"
#include "ReferencePainter.h"
#include "ScribolantProbe.h"
#include <Scribolant/Scribolant.h>

#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// Resets HotColor, ShadowColor and ShadowOn before and after every test.
class SettingsReset : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

// An image control of w x h holding a bitmap picture with the gradient.
std::unique_ptr<TImage> MakeImage(int w, int h);
// A copy of the pixels of the image's picture bitmap.
QImage PictureOf(TImage* image);

TFont MakeFont(int height, TColor color, const std::string& name = Scribolant::DefaultFontName);

// A caption placed directly: given points, font and caption, on the component's image canvas.
TMyText* AddCaption(TMyScribolant& c, const std::string& text, TPoint p0, TPoint p1,
                    const TFont& font);

// The snapshot, then every caption of the component from the last index down to 0: shadow when
// ShadowOn, text, handles when selected.
QImage RefScene(const QImage& snapshot, const TMyScribolant& c);

constexpr int kNone = -1;       // CurrentShape is none
constexpr int kUnfinished = -2; // CurrentShape is an object outside Shapes

// Two captions: A at index 0, B at index 1, B selected and current; the select tool.
class TwoCaptions : public SettingsReset {
public:
  void SetUp() override {
    SettingsReset::SetUp();
    image = MakeImage(200, 120);
    c.SetLabelXY(&label);
    c.SetShapeTool(SpSelecting);
    c.SetAComponent(image.get());
    AddCaption(c, "Alpha", Point(10, 10), Point(70, 26), MakeFont(-14, clYellow));
    B = AddCaption(c, "Beta", Point(100, 60), Point(150, 76), MakeFont(-11, clBlue));
    B->Selected = true;
    c.CurrentShape = B;
    c.RedrawAll();
  }
  void Down(int x, int y, TMouseButton b = mbLeft, TShiftState s = {}) {
    c.HandleMouseDown(b, s, x, y);
  }
  void Move(int x, int y) { c.HandleMouseMove({ssLeft}, x, y); }
  void Up(int x, int y, TMouseButton b = mbLeft) { c.HandleMouseUp(b, {}, x, y); }
  // A select-tool click on empty space: nothing selected afterwards.
  void Deselect() {
    Down(190, 110);
    Up(190, 110);
  }
  TMyShape* Shape(int i) { return c.Shapes[std::size_t(i)].get(); }
  QImage Pixels() { return PictureOf(image.get()); }
  QImage Snapshot() { return c.GetTImage()->Pixels().copy(); }
  void Handles(QImage& img, TMyShape* s) {
    NotXorHandles(img, s->GetPoint(0), s->GetPoint(1), HotColor);
  }
  int CurrentIndex() {
    if (!c.CurrentShape) return kNone;
    for (int i = 0; i < c.ShapeCount(); ++i)
      if (Shape(i) == c.CurrentShape) return i;
    return kUnfinished;
  }

  std::unique_ptr<TImage> image;
  TLabel label{nullptr};
  TTestScribolant c{nullptr};
  TMyText* B = nullptr;
};
