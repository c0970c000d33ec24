/*
 * Brings modal boxes and queued answers together in Poll, which a timer calls every 5 ms. FLast
 * marks the box already handled, so that a box still open at the next poll does not use up a
 * second answer. ReadMessage builds the answer for a message box, and InputBoxParts gives an
 * answer the widgets of an input box.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

ModalAnswerer::ModalAnswerer(std::vector<Answer> answers)
    : FAnswers(answers.begin(), answers.end()) {
  FTimer.setInterval(5);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
  FTimer.start();
}

ModalAnswerer::~ModalAnswerer() {
  FTimer.stop();
}

void ModalAnswerer::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == FLast || !modal->isVisible()) return;
  FLast = modal;
  QObject::connect(modal, &QObject::destroyed, &FTimer, [this] { FLast = nullptr; });
  if (FAnswers.empty()) {
    ++FUnexpected;
    modal->close();
    return;
  }
  Answer answer = std::move(FAnswers.front());
  FAnswers.pop_front();
  ++FAnswered;
  answer(modal);
}

ModalAnswerer::Answer ReadMessage(TShownMessage& shown) {
  return [&shown](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) {
      shown.Title = "(not a message box)";
      w->close();
      return;
    }
    // Everything is copied before the click, which closes the box.
    shown.Title = box->windowTitle();
    shown.Text = box->text();
    shown.Buttons = int(box->buttons().size());
    box->button(QMessageBox::Ok)->click();
  };
}

TInputBoxParts InputBoxParts(QWidget* box) {
  TInputBoxParts parts;
  parts.Title = box->windowTitle();
  if (auto* label = box->findChild<QLabel*>()) parts.Prompt = label->text();
  parts.Edit = box->findChild<QLineEdit*>();
  // Buttons are matched by their exact text; one that is not found stays null for the caller to
  // check.
  for (auto* button : box->findChildren<QPushButton*>()) {
    if (button->text() == "OK") parts.Ok = button;
    if (button->text() == "Cancel") parts.Cancel = button;
  }
  return parts;
}
