#pragma once
#include <Scribolant/Component.h>

#include <memory>
#include <string>

class QApplication;
class TForm;

// The application object: starts the toolkit (unless it already runs, as in tests), creates the
// program's windows, runs the message loop and reports the errors that escape event handlers.
// There is one; Application points to it while it exists. It owns the windows it creates.
class TApplication : public TComponent {
public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Installs the error report: an escaped error is shown in a message box and the loop goes on.
  void Initialize();

  // Creates a window owned by the application, stores it in `reference` before its OnCreate runs,
  // and finishes its construction. The first window created is the main window.
  template <class T> void CreateForm(T*& reference) {
    reference = new T(this);
    FormCreated(reference);
  }

  TForm* MainForm() const { return FMainForm; }
  // Shows the main window and dispatches messages until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // The program's name: the title of message boxes.
  std::string Title() const;
  void SetTitle(const std::string& title);
  // The program's icon, from a file or a Qt resource.
  void SetIcon(const std::string& path);

  // Shows an error in a message box titled with the program's name.
  void ShowException(const std::string& message);

  void Notification(TComponent* component, TOperation operation) override;

private:
  void FormCreated(TForm* form);

  std::unique_ptr<QApplication> FQApplication;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
};

extern TApplication* Application;
