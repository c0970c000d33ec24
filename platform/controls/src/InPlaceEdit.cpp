/*
 * Runs a text editor that opens over another control and ends by being accepted or cancelled.
 * PlaceText sets its position, Open shows it and remembers who had the focus, and Close hides it
 * and gives the focus back. Return, loss of focus or a press elsewhere lead to Accept, Escape to
 * Cancel; both go through End, which calls the owner's handler or closes. The widget and the edit
 * may each go first, so the widget's pointer is cleared by Forget and the edit checks its handle
 * before use.
 */
#include <Scribolant/InPlaceEdit.h>

#include "KeepsKeys.h"
#include "QtBridge.h"
#include <Scribolant/ErrorReport.h>

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <algorithm>

using namespace Scribolant;
using namespace Scribolant::Internal;

namespace {
// The line edit keeps its text this far from its left and top edges, without a frame.
constexpr int TextLeft = 2, TextTop = 1;
// Room for the cursor after the last character.
constexpr int CursorRoom = 1;

// Only characters that an 8-bit (Latin-1) text can hold.
class TLatin1Validator : public QValidator {
public:
  using QValidator::QValidator;
  // Invalid makes the line edit refuse the input: U+00E9 passes, U+20AC does not.
  State validate(QString& input, int&) const override {
    for (const QChar c : input)
      if (c.unicode() > 0xFF) return Invalid;
    return Acceptable;
  }
};
} // namespace

class TInPlaceEditWidget : public QLineEdit {
public:
  explicit TInPlaceEditWidget(TInPlaceEdit* edit) : FEdit(edit) {
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(false);
    QPalette p = palette();
    // A transparent base lets what lies under the editor show through.
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    setValidator(new TLatin1Validator(this));
    setProperty(KeepsKeysProperty, true);
    hide();
    connect(this, &QLineEdit::textChanged, this, [this] { FitWidth(); });
  }
  ~TInPlaceEditWidget() override { FEdit = nullptr; }
  void Forget() { FEdit = nullptr; }

  // Commits a composition in progress into the text: the input method is asked first; whatever
  // it leaves is taken as it stands.
  void FinishComposition() {
    // The commit may arrive at once through inputMethodEvent, which then leaves FPreedit empty and
    // nothing more to do.
    if (hasFocus()) QGuiApplication::inputMethod()->commit();
    if (FPreedit.isEmpty()) return;
    QInputMethodEvent commit;
    commit.setCommitString(FPreedit);
    // Cleared before the base class takes the text, so the same composition cannot be committed
    // twice.
    FPreedit.clear();
    QLineEdit::inputMethodEvent(&commit);
    // Makes the input method drop the composition that was just taken over.
    if (hasFocus()) QGuiApplication::inputMethod()->reset();
  }

  // Grows with the text but never below the opening width: with FOpenWidth 105, text 120 wide
  // gives 120 + 4 + 1 = 125, and text 60 wide stays at 105.
  void FitWidth() {
    if (!FEdit) return;
    const int wanted = fontMetrics().horizontalAdvance(text()) + TextLeft * 2 + CursorRoom;
    resize(std::max(FEdit->FOpenWidth, wanted), height());
  }

protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (FEdit && FEdit->IsOpen()) {
      // Returning here keeps the line edit from handling the key as well.
      if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        FEdit->Accept();
        return;
      }
      if (e->key() == Qt::Key_Escape) {
        e->accept();
        FEdit->Cancel();
        return;
      }
    }
    QLineEdit::keyPressEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    // A popup (the editor's own menu) or another window coming to the front leave it open.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    if (FEdit && FEdit->IsOpen()) FEdit->Accept();
  }
  void inputMethodEvent(QInputMethodEvent* e) override {
    // Remembered before the base class runs, since FinishComposition needs the text that is still
    // uncommitted.
    FPreedit = e->preeditString();
    QLineEdit::inputMethodEvent(e);
  }

private:
  TInPlaceEdit* FEdit;
  QString FPreedit; // the composition in progress
};

// A press of any button on another widget, except in a popup, accepts the text.
class TOutsidePressFilter : public QObject {
public:
  explicit TOutsidePressFilter(TInPlaceEdit* edit) : FEdit(edit) {}

protected:
  // Sees the application's events while the edit is open. It is needed besides focusOutEvent
  // because a press on a widget that takes no focus, such as the image control, moves none. It
  // returns false throughout, so the press still reaches its widget, after the text is accepted.
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // The second press of a double click comes as its own event type.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
      return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    QWidget* editor = FEdit->Handle();
    if (!widget || !editor || widget == editor || editor->isAncestorOf(widget)) return false;
    if (widget->window()->windowType() == Qt::Popup) return false;
    if (FEdit->IsOpen()) FEdit->Accept();
    return false;
  }

private:
  TInPlaceEdit* FEdit;
};

class TFocusReturn {
public:
  // Reads as null if the widget is deleted while the editor is open.
  QPointer<QWidget> Widget;
};

namespace {
TInPlaceEditWidget* Widget(const TInPlaceEdit* edit) {
  return static_cast<TInPlaceEditWidget*>(edit->Handle());
}
} // namespace

TInPlaceEdit::TInPlaceEdit(TComponent* owner)
    : TControl(owner, new TInPlaceEditWidget(this)),
      FOutside(std::make_unique<TOutsidePressFilter>(this)),
      FFocusReturn(std::make_unique<TFocusReturn>()) {}

TInPlaceEdit::~TInPlaceEdit() {
  // The handlers go first, so that closing cannot call an owner in the middle of destruction.
  // Close then removes the filter, which points to this object.
  FOnAccept = {};
  FOnCancel = {};
  Close();
  Destroying();
  if (TInPlaceEditWidget* w = Widget(this)) w->Forget();
}

// Reading ends a composition in progress, so the result includes what was being composed. Without
// a widget it is empty.
std::string TInPlaceEdit::Text() {
  TInPlaceEditWidget* w = Widget(this);
  if (!w) return "";
  w->FinishComposition();
  return FromQString(w->text());
}

void TInPlaceEdit::SetText(const std::string& text) {
  if (TInPlaceEditWidget* w = Widget(this)) w->setText(ToQString(text));
}

int TInPlaceEdit::MaxLength() const {
  return Widget(this) ? Widget(this)->maxLength() : 0;
}

void TInPlaceEdit::SetMaxLength(int length) {
  if (TInPlaceEditWidget* w = Widget(this)) w->setMaxLength(std::max(length, 0));
}

// The arguments say where the text appears, so the widget starts 2 further left and 1 higher: (10,
// 20, 100, 16) gives x 8, y 19, width 105 and, if the font is no taller than 16, height 18.
void TInPlaceEdit::PlaceText(int left, int top, int width, int height) {
  TInPlaceEditWidget* w = Widget(this);
  if (!w) return;
  // Sums are made in long long and then limited to 2^24 either way, so extreme coordinates cannot
  // overflow an int.
  const auto at = [](long long v) { return int(std::clamp<long long>(v, -(1 << 24), 1 << 24)); };
  FOpenWidth = at(std::max(width, 0) + TextLeft * 2LL + CursorRoom);
  const int lineHeight = std::max(height, w->fontMetrics().height());
  w->setGeometry(at(0LL + left - TextLeft), at(0LL + top - TextTop), FOpenWidth,
                 at(lineHeight + TextTop * 2LL));
  w->FitWidth();
}

void TInPlaceEdit::Open() {
  TInPlaceEditWidget* w = Widget(this);
  if (FOpen || !w) return;
  // Taken before setFocus below, which would make it the editor itself.
  FFocusReturn->Widget = QApplication::focusWidget();
  FOpen = true;
  w->show();
  w->raise();
  w->setFocus(Qt::OtherFocusReason);
  w->selectAll();
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(FOutside.get());
}

void TInPlaceEdit::Close() {
  if (!FOpen) return;
  // Set before hiding: that takes the focus away, and focusOutEvent must not accept a second time.
  FOpen = false;
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(FOutside.get());
  TInPlaceEditWidget* w = Widget(this);
  if (!w) return;
  // Asked before hide, after which the answer is lost. If the focus had already moved elsewhere,
  // it is left there.
  const bool focused = w->hasFocus();
  w->hide();
  if (!focused) return;
  if (FFocusReturn->Widget && FFocusReturn->Widget->isVisible())
    FFocusReturn->Widget->setFocus(Qt::OtherFocusReason);
  if (w->hasFocus()) w->clearFocus(); // nothing else took it: the window has the keys again
}

void TInPlaceEdit::Accept() {
  End(FOnAccept);
}

void TInPlaceEdit::Cancel() {
  End(FOnCancel);
}

// The owner's handler ends the edit; without one the editor just closes.
void TInPlaceEdit::End(const TNotifyEvent& event) {
  Guarded([&] {
    // The copy keeps the handler alive while it runs, even if it assigns another one to the member
    // that event refers to.
    if (const TNotifyEvent handler = event)
      handler(this);
    else
      Close();
  });
}
