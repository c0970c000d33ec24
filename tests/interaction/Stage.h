#pragma once
// An image control showing a detailed 300 x 225 picture, with a host's own mouse handlers on it
// (installed before the component is attached), a position label, and a component attached to
// the image.
#include "MouseRecorder.h"
#include "ScribolantProbe.h"
#include <Scribolant/Image.h>
#include <Scribolant/Label.h>
#include <Scribolant/Scribolant.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

class TStage {
public:
  explicit TStage(bool keepCanvasInCalls = false);
  ~TStage();
  TStage(const TStage&) = delete;
  TStage& operator=(const TStage&) = delete;

  // The pixels of the image's picture, which the component draws on.
  QImage& Canvas();
  QWidget* Widget() const { return Image->Handle(); }

  const QImage Picture; // what the image showed before the component was attached
  TMouseRecorder Host;
  // The picture as it stood when each of the host's calls ran, when the stage was asked to keep it.
  std::vector<QImage> CanvasSeen;
  std::unique_ptr<TImage> Image;
  std::unique_ptr<TLabel> Label;
  std::unique_ptr<TTestScribolant> Component;
};
