#include <Scribolant/Dialogs.h>

#include "DialogParent.h"
#include "QtBridge.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Scribolant;
using namespace Scribolant::Internal;

void ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), ToQString(text),
                  QMessageBox::Ok, DialogParent());
  // Plain text shows a message holding something like <b> literally, where Qt would otherwise
  // guess at rich text.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& initial) {
  QDialog dialog(DialogParent());
  dialog.setWindowTitle(ToQString(caption));
  dialog.setMinimumWidth(300);

  auto* label = new QLabel(ToQString(prompt), &dialog);
  label->setTextFormat(Qt::PlainText);
  auto* edit = new QLineEdit(&dialog);
  // The limit cuts only what the field holds: a longer initial text is shortened on OK but comes
  // back whole on Cancel.
  edit->setMaxLength(InputBoxMaxLength);
  edit->setText(ToQString(initial));
  edit->selectAll();
  label->setBuddy(edit);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText("OK");
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setText("Cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  edit->setFocus();

  // Cancel, Escape and closing the window all return the initial text, so a caller can't tell them
  // from OK with the text unchanged.
  if (dialog.exec() != QDialog::Accepted) return initial;
  return FromQString(edit->text());
}
