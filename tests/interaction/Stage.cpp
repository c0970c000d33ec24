/*
 * Builds a stage from the bottom up: the image gets its bitmap, the host its handlers and the
 * window its exposure before the label and component are made, and the destructor goes back the
 * other way.
 */
#include "Stage.h"

#include "DetailedPicture.h"
#include <Scribolant/Bitmap.h>
#include <Scribolant/DrawSettings.h>

#include <QTest>
#include <QWidget>

TStage::TStage(bool keepCanvasInCalls) : Picture(DetailedPicture(300, 225)) {

  Image = std::make_unique<TImage>(nullptr);
  Image->SetBounds(0, 0, 300, 225);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(300, 225);
  // copy() gives the bitmap pixels of its own, so drawing on the canvas cannot alter Picture.
  bitmap->Pixels() = Picture.copy();
  Image->Picture()->SetGraphic(std::move(bitmap));
  if (keepCanvasInCalls)
    Host.probe = [this](const TMouseCall&) {
      CanvasSeen.push_back(Image->Picture()->Bitmap()->Pixels().copy());
    };
  Host.InstallOn(*Image);
  Image->Handle()->show();
  if (!QTest::qWaitForWindowExposed(Image->Handle())) qWarning("the image was never shown");

  Label = std::make_unique<TLabel>(nullptr);
  Component = std::make_unique<TTestScribolant>(nullptr);
  // The drawing settings are the process's: every stage starts from the initial ones.
  Component->SetColorOfHot(clGray);
  Component->SetColorOfShadow(clBlack);
  Component->SetShadow(false);
  Component->SetLabelXY(Label.get());
  Component->SetAComponent(Image.get());
}

TStage::~TStage() {
  // The component goes first, while the label and image it was given still exist.
  Component.reset();
  Label.reset();
  Image.reset();
}

QImage& TStage::Canvas() {
  return Image->Picture()->Bitmap()->Pixels();
}
