#pragma once
#include <Scribolant/Bitmap.h>
#include <Scribolant/Control.h>
#include <Scribolant/Events.h>

#include <memory>

// A tool button that shows a glyph (the colour of its bottom-left pixel is transparent) and takes
// no keyboard focus. Buttons of one parent with the same GroupIndex above 0 form a group in which
// exactly one is down: a click puts the clicked one down and releases the others, and a click on
// the one already down leaves it down; either way OnClick runs. With GroupIndex 0 the button
// springs back up. A flat button shows its border only under the mouse or while down.
class TSpeedButton : public TControl {
public:
  explicit TSpeedButton(TComponent* owner);
  ~TSpeedButton() override;

  TBitmap* Glyph() { return FGlyph.get(); }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int index);
  bool Down() const { return FDown; }
  // Putting a grouped button down releases the others of its group; OnClick does not run.
  void SetDown(bool down);
  bool Flat() const { return FFlat; }
  void SetFlat(bool flat);

  TNotifyEvent OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }
  // What a mouse click does.
  void Click();

private:
  friend class TSpeedButtonWidget;
  void GlyphChanged();

  std::unique_ptr<TBitmap> FGlyph;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FFlat = false;
  TNotifyEvent FOnClick;
};
