/*
 * Keeps a list of items and builds a fresh toolkit menu from it for each showing; a choice returns
 * by index through Click, as a direct call would.
 */
#include <Scribolant/PopupMenu.h>

#include "QtBridge.h"
#include <Scribolant/Control.h>
#include <Scribolant/ErrorReport.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

using namespace Scribolant;
using namespace Scribolant::Internal;

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner) {}

TPopupMenu::~TPopupMenu() {
  // Sent first, while notified components can still use the items.
  Destroying();
}

int TPopupMenu::Add(const std::string& caption, TNotifyEvent onClick) {
  FItems.push_back({caption, true, std::move(onClick)});
  return Count() - 1;
}

std::string TPopupMenu::Caption(int index) const {
  return index >= 0 && index < Count() ? FItems[std::size_t(index)].Caption : std::string();
}

bool TPopupMenu::Enabled(int index) const {
  return index >= 0 && index < Count() && FItems[std::size_t(index)].Enabled;
}

void TPopupMenu::SetEnabled(int index, bool enabled) {
  if (index >= 0 && index < Count()) FItems[std::size_t(index)].Enabled = enabled;
}

void TPopupMenu::Click(int index) {
  if (!Enabled(index)) return;
  // The copy keeps the callable alive even if the handler changes the items.
  if (const TNotifyEvent handler = FItems[std::size_t(index)].OnClick) handler(this);
}

void TPopupMenu::Popup(TControl* at, int x, int y) {
  QWidget* w = at ? at->Handle() : nullptr;
  if (!w || FShowing) return;
  // Runs before the items are read, so the handler's changes to them show in this menu.
  if (const TNotifyEvent handler = FOnPopup) handler(this);
  QMenu menu(w);
  menu.setObjectName(ToQString(Name()));
  for (int i = 0; i < Count(); ++i) {
    QAction* action = menu.addAction(QString::fromStdString(FItems[std::size_t(i)].Caption));
    action->setEnabled(FItems[std::size_t(i)].Enabled);
    action->setData(i);
  }
  FShowing = true;
  // Runs its own event loop until a choice or dismissal (null); FShowing turns away another Popup
  // meanwhile.
  QAction* chosen = menu.exec(w->mapToGlobal(QPoint(x, y)));
  FShowing = false;
  if (chosen) Click(chosen->data().toInt());
}
