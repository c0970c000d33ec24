#pragma once
#include <Scribolant/Control.h>

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A container control with an outer and an inner bevel, each one pixel wide. Its children are
// placed relative to its top-left corner.
class TPanel : public TControl {
public:
  explicit TPanel(TComponent* owner);
  ~TPanel() override;

  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel bevel);
  TPanelBevel BevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel bevel);

private:
  friend class TPanelWidget;
  TPanelBevel FBevelOuter = bvRaised;
  TPanelBevel FBevelInner = bvNone;
};
