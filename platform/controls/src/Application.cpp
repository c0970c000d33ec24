#include <Scribolant/Application.h>

#include "QtBridge.h"
#include <Scribolant/ErrorReport.h>
#include <Scribolant/Form.h>

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>

using namespace Scribolant;
using namespace Scribolant::Internal;

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
  if (!QCoreApplication::instance()) FQApplication = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // The system has no face of this name and no alias for it, and would fall back to its default
  // face, which is much wider; the Arial-metric face comes far closer to its widths.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  Application = this;
}

TApplication::~TApplication() {
  Destroying();
  DestroyComponents();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  // Through the global: once the application is gone, errors go to the standard error stream.
  SetErrorReporter([](const std::string& message) {
    if (Application)
      Application->ShowException(message);
    else
      ReportPlainly(message);
  });
}

void TApplication::FormCreated(TForm* form) {
  if (!FMainForm) FMainForm = form;
  form->AfterConstruction();
}

void TApplication::Run() {
  if (FTerminated) return;
  if (FMainForm) FMainForm->Show();
  QApplication::exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  QCoreApplication::quit();
}

std::string TApplication::Title() const {
  return FromQString(QCoreApplication::applicationName());
}

void TApplication::SetTitle(const std::string& title) {
  QCoreApplication::setApplicationName(ToQString(title));
}

void TApplication::SetIcon(const std::string& path) {
  QApplication::setWindowIcon(QIcon(QString::fromLocal8Bit(path.c_str())));
}

void TApplication::ShowException(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, ToQString(Title()),
                  QString::fromLocal8Bit(message.c_str()), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}
