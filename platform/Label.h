#pragma once
#include "Control.h"

#include <string>

// A control that shows one line of text.
class TLabel : public TControl {
public:
  explicit TLabel(TComponent* owner);
  ~TLabel() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);

private:
  std::string FCaption;
};
