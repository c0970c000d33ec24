/*
 * Lays out the About window, which the main window shows modally. Its controls need no handlers,
 * since the button's kind closes the window, and the address comes from the constant shared with
 * the main window.
 */
#include "Unit2.h"

#include "DemoFonts.h"
#include "Unit1.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(TComponent* Owner) : TForm(Owner) {
  SetName("AboutBox");
  SetCaption("About");
  SetBorderStyle(bsSingle);
  SetClientSize(395, 226);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  // ANSI_CHARSET replaces DemoFont's default; the empty braces for the style are needed to reach
  // that fourth argument.
  const TFont windowFont = DemoFont("Arial", -12, {}, ANSI_CHARSET);
  SetFont(&windowFont);

  Label1 = new TLabel(this);
  Label1->SetParent(this);
  Label1->SetName("Label1");
  Label1->SetBounds(56, 40, 188, 33);
  Label1->SetCaption("TScribolant  ");
  const TFont nameFont = DemoFont("Arial", -29, {}, ANSI_CHARSET);
  Label1->SetFont(&nameFont);

  const TFont boldFont = DemoFont("Arial", -12, {fsBold}, ANSI_CHARSET);
  Label9 = new TLabel(this);
  Label9->SetParent(this);
  Label9->SetName("Label9");
  Label9->SetBounds(228, 162, 113, 15);
  Label9->SetCaption(WebAddress);
  Label9->SetFont(&boldFont);

  Label2 = new TLabel(this);
  Label2->SetParent(this);
  Label2->SetName("Label2");
  Label2->SetBounds(276, 74, 23, 15);
  Label2->SetCaption("v1.0");
  Label2->SetFont(&boldFont);

  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetParent(this);
  BitBtn1->SetName("BitBtn1");
  BitBtn1->SetBounds(40, 144, 105, 25);
  BitBtn1->SetKind(bkClose);
  BitBtn1->SetTabOrder(0);
}
