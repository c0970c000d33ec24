#include <Scribolant/Image.h>

#include "Mouse.h"
#include <Scribolant/Bitmap.h>
#include <Scribolant/ErrorReport.h>
#include <Scribolant/Exceptions.h>

#include <QPainter>
#include <QWidget>

using namespace Scribolant;
using namespace Scribolant::Internal;

class TImageWidget : public QWidget {
public:
  explicit TImageWidget(TImage* image) : FImage(image) {
    setMouseTracking(true);
    // A click on the picture leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    resize(105, 105);
  }
  void Forget() { FImage = nullptr; }

protected:
  void paintEvent(QPaintEvent*) override {
    Guarded([&] {
      if (!FImage) return;
      TGraphic* g = FImage->Picture()->Graphic();
      if (!g || g->Width() == 0 || g->Height() == 0) return;
      QPainter p(this);
      const QRect target = FImage->Stretch() ? rect() : QRect(0, 0, g->Width(), g->Height());
      p.drawImage(target, g->Image());
    });
  }
  void mousePressEvent(QMouseEvent* e) override { Press(e, false); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Press(e, true); }
  void mouseMoveEvent(QMouseEvent* e) override {
    Guarded([&] {
      const QPoint p = e->position().toPoint();
      if (FImage) FImage->MouseMove(ShiftStateOf(*e), p.x(), p.y());
    });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    Guarded([&] {
      const auto button = MouseButtonOf(e->button());
      const QPoint p = e->position().toPoint();
      if (FImage && button) FImage->MouseUp(*button, ShiftStateOf(*e), p.x(), p.y());
    });
  }

private:
  void Press(QMouseEvent* e, bool twice) {
    Guarded([&] {
      const auto button = MouseButtonOf(e->button());
      const QPoint p = e->position().toPoint();
      TShiftState shift = ShiftStateOf(*e);
      if (twice) shift.Include(ssDouble);
      if (FImage && button) FImage->MouseDown(*button, shift, p.x(), p.y());
    });
  }

  TImage* FImage;
};

TImage::TImage(TComponent* owner)
    : TControl(owner, new TImageWidget(this)), FPicture(std::make_unique<TPicture>()) {
  FPicture->OnChange = [this] {
    if (QWidget* w = Handle()) w->update();
  };
}

TImage::~TImage() {
  Destroying();
  FPicture->OnChange = nullptr;
  if (auto* w = static_cast<TImageWidget*>(Handle())) w->Forget();
}

TCanvas* TImage::Canvas() {
  if (!FPicture->Graphic()) {
    auto blank = std::make_unique<TBitmap>();
    blank->SetSize(Width(), Height());
    FPicture->SetGraphic(std::move(blank));
  }
  TBitmap* bitmap = FPicture->Bitmap();
  if (!bitmap) throw EInvalidOperation("Only a picture that is a bitmap can be drawn on");
  return bitmap->Canvas();
}

void TImage::SetStretch(bool stretch) {
  if (stretch == FStretch) return;
  FStretch = stretch;
  if (QWidget* w = Handle()) w->update();
}

// Each handler is called through a copy: it may assign another handler while it runs.
void TImage::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (const TMouseEvent handler = FOnMouseDown) handler(this, button, shift, x, y);
}

void TImage::MouseMove(TShiftState shift, int x, int y) {
  if (const TMouseMoveEvent handler = FOnMouseMove) handler(this, shift, x, y);
}

void TImage::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (const TMouseEvent handler = FOnMouseUp) handler(this, button, shift, x, y);
}
