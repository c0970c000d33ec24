#pragma once
#include <Scribolant/Component.h>
#include <Scribolant/Events.h>

#include <memory>
#include <string>
#include <vector>

class TControl;

// A context menu: items with a caption (UTF-8; an ampersand marks the accelerator letter) that
// may be disabled. Popup shows it at a point of a control and returns once it is closed, after the
// chosen item's OnClick has run; OnPopup runs first, so that the host can enable what applies.
class TPopupMenu : public TComponent {
public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // Adds an item at the end; answers its index.
  int Add(const std::string& caption, TNotifyEvent onClick);
  int Count() const { return int(FItems.size()); }
  std::string Caption(int index) const;
  bool Enabled(int index) const;
  void SetEnabled(int index, bool enabled);
  // Runs the item's OnClick as a choice of it would, if it is enabled.
  void Click(int index);

  // Shows the menu with its top-left corner at (x, y) of the control's client area.
  void Popup(TControl* at, int x, int y);
  bool Showing() const { return FShowing; }

  TNotifyEvent OnPopup() const { return FOnPopup; }
  void SetOnPopup(TNotifyEvent handler) { FOnPopup = std::move(handler); }

private:
  struct TItem {
    std::string Caption;
    bool Enabled = true;
    TNotifyEvent OnClick;
  };
  std::vector<TItem> FItems;
  TNotifyEvent FOnPopup;
  bool FShowing = false;
};
