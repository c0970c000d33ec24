#include <Scribolant/Image.h>

#include "ImageAccessibilityFactory.h"
#include "Mouse.h"
#include "QtBridge.h"
#include <Scribolant/Bitmap.h>
#include <Scribolant/ErrorReport.h>
#include <Scribolant/Exceptions.h>

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <utility>

using namespace Scribolant;
using namespace Scribolant::Internal;

class TImageWidget : public QWidget {
public:
  explicit TImageWidget(TImage* image) : FImage(image) {
    setMouseTracking(true);
    // A click on the picture leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // Assistive technology may be told what is drawn on the picture (ImageAccessibility.h).
    setProperty(ImageWidgetProperty, true);
    InstallImageAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    resize(105, 105);
  }
  // A widget deleted before its image (by the Qt parent or layout it was put in, or by the host)
  // leaves the image without a widget: whoever was attached is told that it is gone.
  ~TImageWidget() override {
    if (TImage* image = std::exchange(FImage, nullptr)) image->WidgetDestroyed();
  }
  void Forget() { FImage = nullptr; }
  // Whether one of the image's mouse handlers is running: the toolkit goes on with the event, on
  // this widget, after it returns.
  bool Dispatching() const { return FDispatching > 0; }

  // The picture changed within the area (in the picture's pixels): only what shows it is
  // repainted. A picture of another size is repainted whole, since what it no longer covers must
  // be cleared too.
  void PictureChanged(const TRect& area) {
    if (!FImage) return;
    const TGraphic* g = FImage->Picture()->Graphic();
    const QSize size = g ? QSize(g->Width(), g->Height()) : QSize();
    if (size != FShownSize || size.isEmpty()) {
      FShownSize = size;
      update();
      return;
    }
    const QRect changed = ToQRect(area).intersected(QRect(QPoint(0, 0), size));
    if (changed.isEmpty()) return;
    if (!FImage->Stretch()) {
      update(changed);
      return;
    }
    // Stretched, each pixel of the control shows the nearest pixel of the picture: the pixels
    // that can show the area lie within its scaled bounds and one more on each side.
    const long long w = width(), h = height(), pw = size.width(), ph = size.height();
    const long long left = std::max(changed.left() * w / pw - 1, 0LL);
    const long long top = std::max(changed.top() * h / ph - 1, 0LL);
    const long long right = std::min(((changed.right() + 1LL) * w + pw - 1) / pw + 1, w);
    const long long bottom = std::min(((changed.bottom() + 1LL) * h + ph - 1) / ph + 1, h);
    if (left < right && top < bottom)
      update(QRect(int(left), int(top), int(right - left), int(bottom - top)));
  }

protected:
  // Paints only the exposed region.
  void paintEvent(QPaintEvent* e) override {
    Guarded([&] {
      if (!FImage) return;
      TGraphic* g = FImage->Picture()->Graphic();
      if (!g || g->Width() == 0 || g->Height() == 0) return;
      QPainter p(this);
      const QImage& image = g->Image();
      for (const QRect& exposed : e->region()) {
        if (FImage->Stretch()) {
          // Clipped, the scaled picture is drawn only where exposed, each pixel as unclipped.
          p.setClipRect(exposed);
          p.drawImage(rect(), image);
        } else if (const QRect part = exposed.intersected(image.rect()); !part.isEmpty()) {
          p.drawImage(part.topLeft(), image, part);
        }
      }
    });
  }
  void mousePressEvent(QMouseEvent* e) override { Press(e, false); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Press(e, true); }
  void mouseMoveEvent(QMouseEvent* e) override {
    const TDispatch dispatch(FDispatching);
    Guarded([&] {
      const QPoint p = e->position().toPoint();
      if (FImage) FImage->MouseMove(ShiftStateOf(*e), p.x(), p.y());
    });
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    bool handled = false;
    Guarded([&] {
      const TContextPopupEvent handler = FImage ? FImage->OnContextPopup() : TContextPopupEvent();
      if (handler) handler(FImage, Point(e->pos().x(), e->pos().y()), handled);
    });
    if (!handled) e->ignore();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const TDispatch dispatch(FDispatching);
    Guarded([&] {
      const auto button = MouseButtonOf(e->button());
      const QPoint p = e->position().toPoint();
      if (FImage && button) FImage->MouseUp(*button, ShiftStateOf(*e), p.x(), p.y());
    });
  }

private:
  struct TDispatch {
    explicit TDispatch(int& depth) : Depth(depth) { ++Depth; }
    ~TDispatch() { --Depth; }
    int& Depth;
  };

  void Press(QMouseEvent* e, bool twice) {
    const TDispatch dispatch(FDispatching);
    Guarded([&] {
      const auto button = MouseButtonOf(e->button());
      const QPoint p = e->position().toPoint();
      TShiftState shift = ShiftStateOf(*e);
      if (twice) shift.Include(ssDouble);
      if (FImage && button) FImage->MouseDown(*button, shift, p.x(), p.y());
    });
  }

  TImage* FImage;
  QSize FShownSize; // the picture's size at the last change
  int FDispatching = 0;
};

TImage::TImage(TComponent* owner)
    : TControl(owner, new TImageWidget(this)), FPicture(std::make_unique<TPicture>()) {
  FPicture->OnChange = [this](const TRect& area) {
    if (auto* w = static_cast<TImageWidget*>(Handle())) w->PictureChanged(area);
  };
}

TImage::~TImage() {
  Destroying();
  FPicture->OnChange = nullptr;
  if (auto* w = static_cast<TImageWidget*>(Handle())) {
    w->Forget();
    // Destroyed by one of its own mouse handlers: the widget must outlive the event.
    if (w->Dispatching()) DestroyHandleLater();
  }
}

void TImage::WidgetDestroyed() {
  Guarded([&] { RemoveFreeNotifications(); });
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
