/*
 * Creates the main window first, then the two windows its buttons open, before the event loop
 * starts to deliver clicks.
 */
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include <Scribolant/Application.h>

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  Application->Initialize();
  Application->SetTitle("ScribolantDemo");
  Application->SetIcon(":/ScribolantDemo/icon.png");
  Application->CreateForm(Form1);
  Application->CreateForm(AboutBox);
  Application->CreateForm(Form3);
  Application->Run();
  return 0;
}
