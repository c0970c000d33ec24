#pragma once
// A window that the latency bench drives with real input: the project's component on an image
// control, or a peer doing the same with plain Qt. Every host shows the same scene (bench/Scene.h)
// at its picture's size, caption 0 on top of the others.
#include "../Scene.h"

#include <QRect>
#include <memory>
#include <vector>

class QWidget;

namespace latency {

enum class TAction {
  Drop,    // the caption under caption 0's middle dragged by (40, 30): the release
  Placing, // a caption placed with the text tool after a drag of the outline: the release
  Delete,  // caption 0 selected (by the host: a click picks the lowest there), the Delete key
};
const char* Name(TAction action);

class THost {
public:
  virtual ~THost() = default;
  virtual const char* Name() const = 0;
  virtual bool Supports(TAction action) const = 0;
  // The top-level window to show; sized to the picture.
  virtual QWidget* Window() = 0;
  // The tool the next press uses: the text tool (placing) or the select tool.
  virtual void UseTextTool(bool text) = 0;
  // The box of caption 0 in window coordinates, where the drop and the delete press.
  virtual QRect FirstBox() const = 0;
  // Selects caption 0, the one on top, as a keyboard selection would.
  virtual void SelectFirst() = 0;
  // The box of the selected caption, or an empty rectangle.
  virtual QRect SelectedBox() const = 0;
  // Takes back the last action, so that every run starts from the same scene.
  virtual void Undo() = 0;
};

std::unique_ptr<THost> ComponentHost(QSize picture, const std::vector<bench::Caption>& captions);
std::unique_ptr<THost> DrawTextHost(QSize picture, const std::vector<bench::Caption>& captions);
std::unique_ptr<THost> GraphicsViewHost(QSize picture, const std::vector<bench::Caption>& captions);

} // namespace latency
