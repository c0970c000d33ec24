#pragma once
#include <Scribolant/BitBtn.h>
#include <Scribolant/Form.h>
#include <Scribolant/Label.h>

// The About window: product name, version, web address and a close button.
class TAboutBox : public TForm {
public:
  explicit TAboutBox(TComponent* Owner);

  TLabel* Label1;
  TLabel* Label9;
  TLabel* Label2;
  TBitBtn* BitBtn1;
};

extern TAboutBox* AboutBox;
