#pragma once
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

class QLineEdit;
class QMessageBox;

// Answers the modal boxes that open while it exists, one answer each, in order: it polls for the
// application's active modal widget from inside the nested loop that the box runs. A box that
// opens when no answer is left is rejected and counted in Unexpected, so that a test fails
// instead of hanging. An answer that opens modal boxes of its own needs its own answerer.
class ModalAnswerer {
public:
  using Answer = std::function<void(QWidget*)>;
  explicit ModalAnswerer(std::vector<Answer> answers);
  ~ModalAnswerer();

  int Answered() const { return FAnswered; }
  int Unexpected() const { return FUnexpected; }
  bool Done() const { return FAnswers.empty(); }

private:
  void Poll();

  std::deque<Answer> FAnswers;
  QTimer FTimer;
  QPointer<QWidget> FLast;
  int FAnswered = 0;
  int FUnexpected = 0;
};

// What a message box showed.
struct TShownMessage {
  QString Title;
  QString Text;
  int Buttons = 0;
};

// An answer that records the message box's title and text and presses its OK button.
ModalAnswerer::Answer ReadMessage(TShownMessage& shown);

// The input box's parts.
struct TInputBoxParts {
  QString Title;
  QString Prompt;
  QLineEdit* Edit = nullptr;
  QWidget* Ok = nullptr;
  QWidget* Cancel = nullptr;
};
TInputBoxParts InputBoxParts(QWidget* box);
