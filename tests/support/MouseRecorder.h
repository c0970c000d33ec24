#pragma once
// Stand-ins for an image's own mouse handlers: each call is recorded with its arguments; a probe
// can look at the world while a handler runs, and the handlers can be told to fail.
#include <Scribolant/Events.h>
#include <Scribolant/Exceptions.h>
#include <Scribolant/Image.h>
#include <Scribolant/Object.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TMouseCall {
  std::string kind; // "down", "up" or "move"
  TObject* sender;
  std::optional<TMouseButton> button;
  TShiftState shift;
  int x, y;
  friend bool operator==(const TMouseCall&, const TMouseCall&) = default;
};

class TMouseRecorder : public TObject {
public:
  std::vector<TMouseCall> calls;
  std::function<void(const TMouseCall&)> probe;
  bool fail = false;

  void Down(TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Add({"down", s, b, sh, x, y});
  }
  void Up(TObject* s, TMouseButton b, TShiftState sh, int x, int y) { Add({"up", s, b, sh, x, y}); }
  void Move(TObject* s, TShiftState sh, int x, int y) { Add({"move", s, std::nullopt, sh, x, y}); }

  void InstallOn(TImage& image) {
    image.SetOnMouseDown(TMouseEvent(this, &TMouseRecorder::Down));
    image.SetOnMouseUp(TMouseEvent(this, &TMouseRecorder::Up));
    image.SetOnMouseMove(TMouseMoveEvent(this, &TMouseRecorder::Move));
  }
  bool IsOn(TImage& image) {
    return image.OnMouseDown() == TMouseEvent(this, &TMouseRecorder::Down) &&
           image.OnMouseUp() == TMouseEvent(this, &TMouseRecorder::Up) &&
           image.OnMouseMove() == TMouseMoveEvent(this, &TMouseRecorder::Move);
  }

private:
  void Add(const TMouseCall& c) {
    calls.push_back(c);
    if (probe) probe(c);
    if (fail) throw Scribolant::Exception("the image's handler failed");
  }
};
