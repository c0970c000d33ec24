#pragma once
// An image control showing a detailed 300 x 225 picture, with a host's own mouse handlers on it
// (installed before the component is attached), a position label, and a component attached to
// the image.
#include "ScribolantProbe.h"
#include <Scribolant/Image.h>
#include <Scribolant/Label.h>
#include <Scribolant/Scribolant.h>

#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One call of the host's own handler on the image.
struct THostCall {
  std::string Kind; // "down", "move" or "up"
  TObject* Sender = nullptr;
  std::optional<TMouseButton> Button;
  TShiftState Shift;
  int X = 0, Y = 0;
  QImage CanvasSeen; // the picture as it stood when the handler ran, if asked for
  bool SameCall(const THostCall& o) const {
    return Kind == o.Kind && Sender == o.Sender && Button == o.Button && Shift == o.Shift &&
           X == o.X && Y == o.Y;
  }
};

class THostHandlers : public TObject {
public:
  TImage* Image = nullptr;
  bool KeepCanvas = false;
  std::vector<THostCall> Calls;
  void Down(TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Record({"down", s, b, sh, x, y, {}});
  }
  void Up(TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Record({"up", s, b, sh, x, y, {}});
  }
  void Move(TObject* s, TShiftState sh, int x, int y) {
    Record({"move", s, std::nullopt, sh, x, y, {}});
  }

private:
  void Record(THostCall call);
};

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
  THostHandlers Host;
  std::unique_ptr<TImage> Image;
  std::unique_ptr<TLabel> Label;
  std::unique_ptr<TTestScribolant> Component;
};
