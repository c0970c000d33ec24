#pragma once
// The component with its state and its press, drag and release logic open to tests.
#include <Scribolant/Scribolant.h>

class TTestScribolant : public TMyScribolant {
public:
  using TMyScribolant::TMyScribolant;

  using TMyScribolant::HandleMouseDown;
  using TMyScribolant::HandleMouseMove;
  using TMyScribolant::HandleMouseUp;
  using TMyScribolant::ShowPosition;

  using TMyScribolant::ForgetDrawn;
  using TMyScribolant::History;

  using TMyScribolant::ActionMode;
  using TMyScribolant::CurrentPoint;
  using TMyScribolant::CurrentShape;
  using TMyScribolant::ImageCanvas;
  using TMyScribolant::OldMouseDown;
  using TMyScribolant::OldMouseMove;
  using TMyScribolant::OldMouseUp;
  using TMyScribolant::PressState;
  using TMyScribolant::Shapes;
  using TMyScribolant::Snapshot;
  using TMyScribolant::StartPoint;
};
