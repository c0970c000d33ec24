#include <Scribolant/Form.h>

#include "KeepsKeys.h"
#include "Mouse.h"
#include "QtBridge.h"
#include <Scribolant/Application.h>
#include <Scribolant/ErrorReport.h>
#include <Scribolant/Exceptions.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>

using namespace Scribolant;
using namespace Scribolant::Internal;

// The frame that a window's outer size includes, as the classic desktop frame measures it: a
// sizeable frame is 4 pixels wide, a fixed one 3, and the title bar 19 pixels high.
namespace {
constexpr int SizeableBorder = 4;
constexpr int SingleBorder = 3;
constexpr int TitleBar = 19;
} // namespace

// FForm turns null through Forget() when the form is destroyed before its widget; each handler
// checks it, as events can still arrive until the widget is deleted.
class TFormWidget : public QWidget {
public:
  explicit TFormWidget(TForm* form) : QWidget(nullptr, Qt::Window), FForm(form) {}
  void Forget() { FForm = nullptr; }

protected:
  void paintEvent(QPaintEvent*) override {
    Guarded([&] {
      if (!FForm) return;
      // The canvas is flushed before the overlay is read, so that the image holds the latest
      // drawing.
      FForm->FCanvas->Flush();
      QPainter p(this);
      p.drawImage(0, 0, *FForm->FOverlay);
    });
  }
  void showEvent(QShowEvent* e) override {
    if (!e->spontaneous())
      Guarded([&] {
        if (FForm) FForm->Showing();
      });
  }
  void hideEvent(QHideEvent* e) override {
    // Spontaneous events come from the window system, as when the window is minimised. Passing
    // them on would drop the drawing and end a modal run.
    if (!e->spontaneous())
      Guarded([&] {
        if (FForm) FForm->Hidden();
      });
  }
  void resizeEvent(QResizeEvent*) override {
    Guarded([&] {
      if (FForm) FForm->ResizeOverlay(width(), height());
    });
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    Guarded([&] {
      if (FForm) FForm->Closed();
    });
  }

private:
  TForm* FForm;
};

// Watches the keys pressed anywhere in the application for one window: the toolkit sends a key to
// the widget with the focus and on to its parents while none takes it; the window's handler runs
// once, at the first of these.
class TKeyFilter : public QObject {
public:
  explicit TKeyFilter(TForm* form) : FForm(form) {}

protected:
  // Returning true stops the key from reaching the receiver; false lets it go on as usual.
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return FForm->KeyDown(receiver, key->key(), int(key->modifiers()));
  }

private:
  TForm* FForm;
};

TForm::TForm(TComponent* owner)
    : TControl(owner, new TFormWidget(this)),
      FOverlay(std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied)),
      FCanvas(std::make_unique<TCanvas>()) {
  FOverlay->fill(Qt::transparent);
  QWidget* w = Handle();
  FCanvas->BindSurface(
      FOverlay.get(), [w](const TRect&) { w->update(); },
      [this](const TRect& area) { GrowOverlay(area); });
  SetColor(clBtnFace);
  TControl::SetBounds(0, 0, 320 - FrameWidth(), 240 - FrameHeight());
}

// The order matters. The key filter goes first, so no key reaches a half-destroyed form; the
// components go while canvas and widget still exist; the canvas lets go of FOverlay before that
// image is freed. The widget itself is deleted later, in the base destructor, and must no longer
// know the form by then.
TForm::~TForm() {
  FKeyFilter.reset();
  Destroying();
  DestroyComponents();
  FCanvas->BindSurface(nullptr, nullptr);
  if (auto* w = static_cast<TFormWidget*>(Handle())) w->Forget();
}

std::string TForm::Caption() const {
  return Handle() ? FromQString(Handle()->windowTitle()) : std::string();
}

void TForm::SetCaption(const std::string& caption) {
  if (QWidget* w = Handle()) w->setWindowTitle(ToQString(caption));
}

int TForm::FrameWidth() const {
  return 2 * (FBorderStyle == bsSizeable ? SizeableBorder : SingleBorder);
}

// A sizeable frame adds 19 + 2 * 4 = 27 pixels to the height, a fixed one 19 + 2 * 3 = 25.
int TForm::FrameHeight() const {
  return TitleBar + 2 * (FBorderStyle == bsSizeable ? SizeableBorder : SingleBorder);
}

// Takes the outer size: 400 by 300 with a sizeable frame leaves a client area of 392 by 273. The
// position is also kept for PlaceOnScreen(), which returns to it under poDesigned.
void TForm::SetBounds(int left, int top, int width, int height) {
  FDesignedLeft = left;
  FDesignedTop = top;
  SetClientSize(width - FrameWidth(), height - FrameHeight());
  if (QWidget* w = Handle()) w->move(left, top);
}

int TForm::Width() const {
  return ClientWidth() + FrameWidth();
}
int TForm::Height() const {
  return ClientHeight() + FrameHeight();
}

void TForm::SetClientSize(int width, int height) {
  QWidget* w = Handle();
  if (!w) return;
  width = std::max(1, width);
  height = std::max(1, height);
  if (FBorderStyle == bsSingle)
    w->setFixedSize(width, height);
  else
    w->resize(width, height);
  // Qt delays the resize event of a hidden window until it is shown, so the overlay's limits are
  // set at once. The later event brings the same size and changes nothing.
  ResizeOverlay(width, height);
}

void TForm::ResizeOverlay(int width, int height) {
  if (FOverlayLimitWidth == width && FOverlayLimitHeight == height) return;
  FOverlayLimitWidth = width;
  FOverlayLimitHeight = height;
  DropOverlay();
}

// The drawing layer grows, from the client area's top-left corner, to cover what of the area lies
// on the client area, keeping what was drawn before.
void TForm::GrowOverlay(const TRect& area) {
  const int right = std::min(area.Right, FOverlayLimitWidth);
  const int bottom = std::min(area.Bottom, FOverlayLimitHeight);
  if (area.Left >= right || area.Top >= bottom || right <= 0 || bottom <= 0) return;
  // Each side only grows: a 100 by 50 layer asked to cover an area reaching to 60, 80 becomes 100
  // by 80.
  const int width = std::max(FOverlay->width(), right);
  const int height = std::max(FOverlay->height(), bottom);
  if (width == FOverlay->width() && height == FOverlay->height()) return;
  FCanvas->Flush();
  QImage grown(width, height, QImage::Format_ARGB32_Premultiplied);
  grown.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is moved. The move assigns into the same
    // QImage object, so the pointer given to BindSurface() stays valid.
    QPainter p(&grown);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, *FOverlay);
  }
  *FOverlay = std::move(grown);
}

// Forgets what was drawn and lets go of its pixels.
void TForm::DropOverlay() {
  // Pending drawing must go to the old pixels, or it would turn up in the fresh layer.
  FCanvas->Flush();
  if (FOverlay->width() == 1 && FOverlay->height() == 1) {
    FOverlay->fill(Qt::transparent);
    return;
  }
  *FOverlay = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
  FOverlay->fill(Qt::transparent);
  if (QWidget* w = Handle()) w->update();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  QWidget* w = Handle();
  // The client size is kept while the frame changes, so going from sizeable to bsSingle makes
  // Width() 2 smaller.
  const int width = ClientWidth(), height = ClientHeight();
  FBorderStyle = style;
  if (!w) return;
  if (style == bsSingle) {
    w->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                      Qt::WindowMinimizeButtonHint);
    w->setFixedSize(width, height);
  } else {
    w->setWindowFlags(Qt::Window);
    // setFixedSize() sets the minimum and maximum alike; both must be lifted or the window would
    // stay fixed.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void TForm::SetKeyPreview(bool preview) {
  FKeyPreview = preview;
  WatchKeys();
}

void TForm::SetOnKeyDown(TKeyEvent handler) {
  FOnKeyDown = std::move(handler);
  WatchKeys();
}

// Installs the filter once, when there is a handler and an application object. It stays after the
// handler is cleared, and KeyDown() then lets the keys pass.
void TForm::WatchKeys() {
  if (FKeyFilter || !FOnKeyDown || !QCoreApplication::instance()) return;
  FKeyFilter = std::make_unique<TKeyFilter>(this);
  QCoreApplication::instance()->installEventFilter(FKeyFilter.get());
}

bool TForm::KeyDown(QObject* receiver, int qtKey, int modifiers) {
  QWidget* window = Handle();
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (!window || !widget || widget->window() != window || !FOnKeyDown) return false;
  // The first to receive the key: the widget with the focus, or the window when none has it.
  QWidget* first = QApplication::focusWidget();
  if (!first || first->window() != window) first = window;
  if (widget != first) return false;
  if (!FKeyPreview && first != window) return false;
  if (first->isVisible() && first->property(KeepsKeysProperty).toBool()) return false;
  TKeyCode key = KeyCodeOf(qtKey);
  if (key == 0) return false;
  const TShiftState shift =
      ShiftStateOf(Qt::KeyboardModifiers(modifiers), QGuiApplication::mouseButtons());
  bool handled = false;
  Guarded([&] {
    if (const TKeyEvent handler = FOnKeyDown) handler(this, key, shift);
    handled = key == 0;
  });
  return handled;
}

void TForm::AfterConstruction() {
  UpdateTabOrder();
  if (FOnCreate) Guarded([&] { FOnCreate(this); });
}

namespace {
// Walks depth first: a control comes before its children, and the children of one that is no tab
// stop are still visited. Negative orders go last and ties keep their order in Controls(), so 2,
// -1, 0, 2 is visited as 0, 2, 2, -1.
void CollectTabStops(const TControl* parent, std::vector<TControl*>& chain) {
  std::vector<TControl*> children = parent->Controls();
  std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
    const int ta = a->TabOrder() < 0 ? INT_MAX : a->TabOrder();
    const int tb = b->TabOrder() < 0 ? INT_MAX : b->TabOrder();
    return ta < tb;
  });
  for (TControl* child : children) {
    if (child->TabStop()) chain.push_back(child);
    CollectTabStops(child, chain);
  }
}
} // namespace

void TForm::UpdateTabOrder() {
  std::vector<TControl*> chain;
  CollectTabStops(this, chain);
  // Written as i + 1 < size because size - 1 would wrap around for an empty chain.
  for (std::size_t i = 0; i + 1 < chain.size(); ++i)
    QWidget::setTabOrder(chain[i]->Handle(), chain[i + 1]->Handle());
  // A focus already chosen within the form is left alone.
  if (!chain.empty() && Handle() && !Handle()->focusWidget()) chain.front()->SetFocus();
}

void TForm::PlaceOnScreen() {
  QWidget* w = Handle();
  if (!w) return;
  QSize outer = w->frameGeometry().size();
  // Equal sizes mean that Qt does not know the frame yet, as before the first showing; the classic
  // frame's measures stand in for it.
  if (outer == w->size()) outer = QSize(Width(), Height());
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (FPosition == poDesigned || !screen) {
    w->move(FDesignedLeft, FDesignedTop);
    return;
  }
  const QRect area = FPosition == poDesktopCenter ? screen->virtualGeometry() : screen->geometry();
  // On a 1920 by 1080 screen at the origin, a 320 by 240 window goes to 800, 420.
  w->move(area.left() + (area.width() - outer.width()) / 2,
          area.top() + (area.height() - outer.height()) / 2);
}

void TForm::Show() {
  QWidget* w = Handle();
  if (!w) return;
  const bool wasVisible = w->isVisible();
  // A window already showing stays where the user has moved it.
  if (!wasVisible) PlaceOnScreen();
  w->show();
  if (wasVisible) w->raise();
  w->activateWindow();
}

void TForm::Hide() {
  if (QWidget* w = Handle()) w->hide();
}

// A visible window reaches Closed() through its close event; a hidden one calls it directly, so
// closing a hidden main form still ends the application.
void TForm::Close() {
  QWidget* w = Handle();
  if (w && w->isVisible())
    w->close();
  else
    Closed();
}

void TForm::Showing() {
  // Whatever was drawn on the canvas goes with the next showing.
  DropOverlay();
}

void TForm::Closed() {
  // Runs before the window is hidden, so the result is set by the time the loop quits. One chosen
  // earlier is kept.
  if (FModalLoop && FModalResult == mrNone) FModalResult = mrCancel;
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::Hidden() {
  DropOverlay();
  if (FModalLoop) FModalLoop->quit();
}

// Within a modal run, any result but mrNone hides the window, which quits the loop and lets
// ShowModal() return it. Outside one it is only stored, and the next ShowModal() resets it.
void TForm::SetModalResult(TModalResult result) {
  FModalResult = result;
  if (result != mrNone && FModalLoop) Hide();
}

TModalResult TForm::ShowModal() {
  QWidget* w = Handle();
  if (!w) return mrCancel;
  if (w->isVisible() || FModalLoop) throw EInvalidOperation("Cannot make a visible window modal");
  FModalResult = mrNone;
  // Modality takes effect when a window is shown, so it is set before Show() and reset only after
  // hide().
  w->setWindowModality(Qt::ApplicationModal);
  if (Application && Application->MainForm() && Application->MainForm() != this) {
    // Asking for the id creates the native window; until then windowHandle() is null.
    w->winId();
    if (QWidget* main = Application->MainForm()->Handle(); main && main->windowHandle())
      w->windowHandle()->setTransientParent(main->windowHandle());
  }
  QEventLoop loop;
  FModalLoop = &loop;
  Show();
  // A handler may hide the form or set a result during Show(). The loop is then not entered, since
  // a quit() made before exec() would be lost.
  if (w->isVisible() && FModalResult == mrNone) loop.exec(QEventLoop::DialogExec);
  FModalLoop = nullptr;
  w->hide();
  w->setWindowModality(Qt::NonModal);
  if (FModalResult == mrNone) FModalResult = mrCancel;
  if (Application && Application->MainForm() && Application->MainForm() != this)
    if (QWidget* main = Application->MainForm()->Handle(); main && main->isVisible())
      main->activateWindow();
  return FModalResult;
}

// Climbs to the topmost control and returns null if that is not a form, or if control is null. A
// form without a parent returns itself.
TForm* GetParentForm(TControl* control) {
  while (control && control->Parent())
    control = control->Parent();
  return dynamic_cast<TForm*>(control);
}
