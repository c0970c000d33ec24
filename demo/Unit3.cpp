/*
 * Shows two views of the main window's picture, each drawn on a button click straight onto this
 * form's canvas. Nothing here stores what was drawn, so a repaint can erase it until the next
 * click.
 */
#include "Unit3.h"

#include "DemoFonts.h"
#include "Unit1.h"
#include <Scribolant/Dialogs.h>

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* Owner) : TForm(Owner) {
  SetName("Form3");
  SetCaption("Form3");
  SetBounds(214, 199, 708, 361);
  SetPosition(poDesigned);
  SetColor(clBtnFace);
  const TFont windowFont = DemoFont("MS Sans Serif", -11);
  SetFont(&windowFont);

  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetParent(this);
  BitBtn1->SetName("BitBtn1");
  BitBtn1->SetBounds(72, 8, 177, 33);
  BitBtn1->SetCaption("TImage's Canvas changed");
  BitBtn1->SetTabOrder(0);
  BitBtn1->SetOnClick(TNotifyEvent(this, &TForm3::BitBtn1Click));

  BitBtn2 = new TBitBtn(this);
  BitBtn2->SetParent(this);
  BitBtn2->SetName("BitBtn2");
  BitBtn2->SetBounds(296, 8, 193, 33);
  BitBtn2->SetCaption("TImage's Canvas has been SAVED!");
  BitBtn2->SetTabOrder(1);
  BitBtn2->SetOnClick(TNotifyEvent(this, &TForm3::BitBtn2Click));
}

void TForm3::BitBtn1Click(TObject*) {
  const int W = Form1->Image1->Width(), H = Form1->Image1->Height();
  // Equal rectangles copy the picture unscaled to the top left corner: 300 by 225 pixels with the
  // bounds set in Unit1.cpp.
  const TRect a = Rect(0, 0, W, H), b = Rect(0, 0, W, H);
  ShowMessage("Canvas.CopyRect(b,Form1.image1.canvas,a);");
  Canvas()->CopyRect(b, Form1->Image1->Canvas(), a);
}

void TForm3::BitBtn2Click(TObject*) {
  // Shown before drawing: once closed, the message box can no longer cover the form and cause a
  // repaint over the picture.
  ShowMessage("Form1.MyScribolant1.GetTImage()");
  Canvas()->Draw(0, 0, Form1->MyScribolant1->GetTImage());
}
