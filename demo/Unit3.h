#pragma once
#include <Scribolant/BitBtn.h>
#include <Scribolant/Form.h>

// The canvas viewer: copies the main window's picture in its current state, or the caption
// component's snapshot of it, straight onto its own client area.
class TForm3 : public TForm {
public:
  explicit TForm3(TComponent* Owner);

  TBitBtn* BitBtn1;
  TBitBtn* BitBtn2;

  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
};

extern TForm3* Form3;
