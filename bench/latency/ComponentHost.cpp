// The project's host: an image control holding the picture, the component attached, the demo's
// caption font and shadows, the Delete key deleting the selected caption as the demo's does.
#include "Host.h"

#include <Scribolant/Scribolant.h>

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <cstring>

namespace latency {

namespace {
// The component with its current caption reachable, to select caption 0 as a host would.
class TSelectingScribolant : public TMyScribolant {
public:
  using TMyScribolant::TMyScribolant;
  // The old selection is cleared first so that two captions are not left selected. CurrentShape
  // only points at the caption; Shapes owns it.
  void SelectFirst() {
    if (Shapes.empty()) return;
    if (CurrentShape) CurrentShape->Deselect();
    CurrentShape = Shapes[0].get();
    CurrentShape->Select();
  }
};

// Wraps the component for the latency runs. The QObject base is there for eventFilter, which sees
// the image widget's events before the widget does.
class TComponentHost : public THost, public QObject {
public:
  TComponentHost(QSize picture, const std::vector<bench::Caption>& captions)
      : Image(nullptr), Component(nullptr) {
    Image.SetBounds(0, 0, picture.width(), picture.height());
    auto bitmap = std::make_unique<TBitmap>();
    const QImage source = bench::Picture(picture);
    bitmap->SetSize(picture.width(), picture.height());
    // Copied line by line because the two images may pad their lines differently; both are taken
    // to hold four bytes per pixel.
    for (int y = 0; y < picture.height(); ++y)
      std::memcpy(bitmap->Pixels().scanLine(y), source.constScanLine(y),
                  std::size_t(picture.width()) * 4);
    Image.Picture()->SetGraphic(std::move(bitmap));
    TFont font;
    font.SetName("Arial");
    font.SetHeight(bench::FontHeight);
    font.SetColor(clYellow);
    Component.SetFont(&font);
    Component.SetColorOfShadow(clBlack);
    Component.SetShapeTool(SpSelecting);
    Component.SetAComponent(&Image);
    Component.SetShadow(true);
    for (const bench::Caption& c : captions) {
      auto text = std::make_unique<TMyText>();
      text->AddPoint(Point(c.At.x(), c.At.y()));
      text->Canvas = Component.GetImageCanvas();
      text->Pen->Assign(*Component.Pen());
      text->Font->Assign(*Component.Font());
      text->Caption = c.Text;
      // The canvas needs the caption's font before the text is measured, since the second point,
      // the box's far corner, comes from that width and height.
      text->Canvas->SetFont(Component.Font());
      text->AddPoint(Point(c.At.x() + text->Canvas->TextWidth(c.Text),
                           c.At.y() + text->Canvas->TextHeight(c.Text)));
      Component.AppendShape(std::move(text));
    }
    // One repaint after the last caption is in, so that the first picture shows the full list.
    Component.RedrawAll();
    Image.Handle()->setFocusPolicy(Qt::StrongFocus);
    Image.Handle()->installEventFilter(this);
  }

  const char* Name() const override { return "component"; }
  bool Supports(TAction) const override { return true; }
  QWidget* Window() override { return Image.Handle(); }
  void UseTextTool(bool text) override { Component.SetShapeTool(text ? SpText : SpSelecting); }
  // Needs at least one caption. The second point lies just outside the box while QRect's corner is
  // inside it, hence the - 1: points (10, 20) and (110, 50) give 100 by 30 pixels.
  QRect FirstBox() const override {
    const TMyShape* s = Component.GetShape(0);
    const TPoint a = s->GetPoint(0), b = s->GetPoint(1);
    return QRect(QPoint(a.X, a.Y), QPoint(b.X - 1, b.Y - 1));
  }
  void SelectFirst() override { Component.SelectFirst(); }
  // Without a shape at the selected index the answer is a null rectangle.
  QRect SelectedBox() const override {
    const TMyShape* s = Component.GetShape(Component.SelectedIndex());
    if (!s) return {};
    const TPoint a = s->GetPoint(0), b = s->GetPoint(1);
    return QRect(QPoint(a.X, a.Y), QPoint(b.X - 1, b.Y - 1));
  }
  void Undo() override { Component.Undo(); }

  // The type is tested before the cast, which holds only for key events. Returning true keeps the
  // Delete key from the widget; other events pass on untouched.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Delete)
      return false;
    Component.DeleteSelected();
    return true;
  }

  // Declared before the component, so it is destroyed after it: the component never outlives the
  // image it is attached to.
  TImage Image;
  TSelectingScribolant Component;
};
} // namespace

std::unique_ptr<THost> ComponentHost(QSize picture, const std::vector<bench::Caption>& captions) {
  return std::make_unique<TComponentHost>(picture, captions);
}

} // namespace latency
