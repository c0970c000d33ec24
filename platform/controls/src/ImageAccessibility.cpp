/*
 * Presents the items of an image control to assistive technology as static-text children of its
 * widget. SetAccessibleItems stores the list in a registry keyed by widget, compares it with the
 * list before and sends events for the differences. In the other direction Qt asks Factory for the
 * widget's interface, whose children look themselves up in that same registry at each call, so
 * they carry just an id and no copy of the state. A widget's entry goes when the widget is
 * destroyed, or once it has neither items nor interfaces.
 */
#include <Scribolant/ImageAccessibility.h>

#include "ImageAccessibilityFactory.h"
#include "QtBridge.h"
#include <Scribolant/Image.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <unordered_map>

using namespace Scribolant::Internal;

namespace {

// The items an image's widget exposes, and the interface made for each, by id.
struct TExposed {
  std::vector<TAccessibleItem> Items;
  // Position in Items by id. ItemOf subscripts Items with it unchecked, so the two must be
  // replaced together.
  std::unordered_map<std::uintptr_t, std::size_t> Index;
  std::unordered_map<std::uintptr_t, QAccessible::Id> Interfaces;
};

std::unordered_map<const QWidget*, TExposed>& Registry() {
  static std::unordered_map<const QWidget*, TExposed> registry;
  return registry;
}

// Null when the image has no entry or the id has left the list. The pointer leads into the Items
// vector and holds only until that list is replaced.
const TAccessibleItem* ItemOf(const QWidget* image, std::uintptr_t id) {
  auto& registry = Registry();
  const auto it = registry.find(image);
  if (it == registry.end()) return nullptr;
  const auto at = it->second.Index.find(id);
  return at == it->second.Index.end() ? nullptr : &it->second.Items[at->second];
}

// One item: a static text that reads its state from the registry each time it is asked.
class TItemAccessible : public QAccessibleInterface {
public:
  TItemAccessible(QWidget* image, std::uintptr_t id) : FImage(image), FId(id) {}
  std::uintptr_t Id() const { return FId; }

  // Turns false as soon as the widget is destroyed or the id leaves the registry, so a client that
  // still holds the interface can tell.
  bool isValid() const override { return FImage && ItemOf(FImage, FId); }
  // An item is no QObject, so its events have to be made from the interface.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FImage ? FImage->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return FImage ? QAccessible::queryAccessibleInterface(FImage) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    const TAccessibleItem* item = FImage ? ItemOf(FImage, FId) : nullptr;
    return item && t == QAccessible::Name ? ToQString(item->Name) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const TAccessibleItem* item = FImage ? ItemOf(FImage, FId) : nullptr;
    if (!item) return {};
    // Bounds are in the widget's coordinates while Qt expects screen ones: only the corner is
    // mapped, the size stays.
    const QRect box = ToQRect(item->Bounds);
    return QRect(FImage->mapToGlobal(box.topLeft()), box.size());
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    const TAccessibleItem* item = FImage ? ItemOf(FImage, FId) : nullptr;
    if (!item) {
      s.invalid = true;
      return s;
    }
    s.focusable = true;
    s.selectable = true;
    s.selected = item->Selected;
    // The selected item has the focus while no other control of its window has it.
    const QWidget* focus = QApplication::focusWidget();
    s.focused = item->Selected && (!focus || focus->window() != FImage->window());
    s.invisible = !FImage->isVisible();
    // Bounds from x = 200 on an image 100 wide do not meet its rectangle, so that item is off
    // screen though not invisible.
    s.offscreen = !ToQRect(item->Bounds).intersects(FImage->rect());
    return s;
  }

private:
  QPointer<QWidget> FImage;
  std::uintptr_t FId;
};

// Makes the interface at the first request and finds it again by id later, so an item keeps one
// identity across calls. Registering hands it to Qt's cache, which is why it is removed with
// deleteAccessibleInterface and not with delete.
QAccessibleInterface* InterfaceFor(QWidget* image, TExposed& exposed, std::uintptr_t id) {
  const auto it = exposed.Interfaces.find(id);
  if (it != exposed.Interfaces.end()) return QAccessible::accessibleInterface(it->second);
  auto* iface = new TItemAccessible(image, id);
  exposed.Interfaces[id] = QAccessible::registerAccessibleInterface(iface);
  return iface;
}

void Forget(const QWidget* image) {
  auto& registry = Registry();
  const auto it = registry.find(image);
  if (it == registry.end()) return;
  // The entry is erased before the interfaces are deleted: anything asked of them meanwhile finds
  // no item and answers as invalid. The widget is only a key here, since it is already being
  // destroyed.
  const auto interfaces = std::move(it->second.Interfaces);
  registry.erase(it);
  for (const auto& [id, iface] : interfaces)
    QAccessible::deleteAccessibleInterface(iface);
}

// The image: its items first, then its child widgets (an editor open over it).
class TImageAccessible : public QAccessibleWidget {
public:
  explicit TImageAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}

  // With 3 items and 1 child widget the count is 4: indexes 0 to 2 are items and index 3 is the
  // base class's child 0. child and indexOfChild keep to the same numbering.
  int childCount() const override { return Items() + QAccessibleWidget::childCount(); }
  QAccessibleInterface* child(int index) const override {
    const int n = Items();
    if (index < 0) return nullptr;
    if (index >= n) return QAccessibleWidget::child(index - n);
    // Here n is above 0, so the entry exists and the subscript does not create one.
    TExposed& exposed = Registry()[widget()];
    return InterfaceFor(widget(), exposed, exposed.Items[std::size_t(index)].Id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // The cast tells an item from a child widget; a widget's index is moved up by the number of
    // items.
    if (const auto* item = dynamic_cast<const TItemAccessible*>(child)) {
      const auto it = Registry().find(widget());
      if (it == Registry().end()) return -1;
      const auto at = it->second.Index.find(item->Id());
      return at == it->second.Index.end() ? -1 : int(at->second);
    }
    const int at = QAccessibleWidget::indexOfChild(child);
    return at < 0 ? -1 : at + Items();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Child widgets lie over the picture, so they are tried before the items.
    if (QAccessibleInterface* w = QAccessibleWidget::childAt(x, y)) return w;
    const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
    const int n = Items();
    for (int i = 0; i < n; ++i) // the lower index lies on top
      if (ToQRect(Registry()[widget()].Items[std::size_t(i)].Bounds).contains(p)) return child(i);
    return nullptr;
  }

private:
  int Items() const {
    const auto it = Registry().find(widget());
    return it == Registry().end() ? 0 : int(it->second.Items.size());
  }
};

TAccessibilityListener Listener = nullptr;

// The listener hears the event before the platform does, and whether or not the platform's
// accessibility is active.
void Send(QAccessibleEvent& event) {
  if (Listener) Listener(&event);
  QAccessible::updateAccessibility(&event);
}

void Send(QAccessibleInterface* iface, QAccessible::Event type) {
  QAccessibleEvent event(iface, type);
  Send(event);
}

// Returning null for objects without the property leaves them to Qt's other factories.
QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  if (!w || !w->property(ImageWidgetProperty).toBool()) return nullptr;
  return new TImageAccessible(w);
}

} // namespace

void Scribolant::Internal::InstallImageAccessibility() {
  // Each image widget calls this when it is made; the static initializer runs once, so the factory
  // is installed a single time.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

void Scribolant::Internal::SetAccessibilityListener(TAccessibilityListener listener) {
  Listener = listener;
}

// A listener alone counts as active, even where the platform's accessibility is off.
bool Scribolant::AccessibilityActive() {
  return Listener || QAccessible::isActive();
}

// Replaces the whole list. Items are matched with the former ones by id, so an item that moves in
// the list but keeps its id keeps its interface.
void Scribolant::SetAccessibleItems(TImage& image, const std::vector<TAccessibleItem>& items) {
  QWidget* w = image.Handle();
  if (!w) return;
  auto& registry = Registry();
  // The first list that is not empty creates the entry and ties its removal to the widget's end.
  // An empty list for an unknown widget has nothing to undo.
  if (!registry.count(w)) {
    if (items.empty()) return;
    QObject::connect(w, &QObject::destroyed, [w] { Forget(w); });
  }
  TExposed& exposed = registry[w];
  std::unordered_map<std::uintptr_t, std::size_t> index;
  index.reserve(items.size());
  // emplace keeps the first of equal ids: if items 0 and 1 both have id 7, looking up 7 gives item
  // 0.
  for (std::size_t i = 0; i < items.size(); ++i)
    index.emplace(items[i].Id, i);

  // The items that go are told while they still stand, then their interfaces go.
  for (std::size_t i = exposed.Items.size(); i-- > 0;) {
    const std::uintptr_t id = exposed.Items[i].Id;
    if (index.count(id)) continue;
    const auto it = exposed.Interfaces.find(id);
    if (it == exposed.Interfaces.end()) continue;
    Send(QAccessible::accessibleInterface(it->second), QAccessible::ObjectDestroyed);
    QAccessible::deleteAccessibleInterface(it->second);
    exposed.Interfaces.erase(it);
  }
  // The new list is in place before the events below are sent, so a client that reads an item on
  // hearing of it gets the new state. The old one is kept just for comparing.
  std::vector<TAccessibleItem> before = std::move(exposed.Items);
  auto beforeIndex = std::move(exposed.Index);
  exposed.Items = items;
  exposed.Index = std::move(index);

  QAccessibleInterface* focus = nullptr;
  for (const TAccessibleItem& item : exposed.Items) {
    const auto was = beforeIndex.find(item.Id);
    if (was == beforeIndex.end()) {
      QAccessibleInterface* iface = InterfaceFor(w, exposed, item.Id);
      Send(iface, QAccessible::ObjectCreated);
      if (item.Selected) focus = iface;
      continue;
    }
    const TAccessibleItem& old = before[was->second];
    const auto known = exposed.Interfaces.find(item.Id);
    // An item nobody has asked about yet has nothing to be told.
    if (known == exposed.Interfaces.end() && !item.Selected) continue;
    QAccessibleInterface* iface = InterfaceFor(w, exposed, item.Id);
    if (old.Name != item.Name) Send(iface, QAccessible::NameChanged);
    if (!(old.Bounds == item.Bounds)) Send(iface, QAccessible::LocationChanged);
    if (old.Selected != item.Selected) {
      QAccessible::State changed;
      // These flags name what changed, not the new values; a client reads those from state().
      changed.selected = changed.focused = true;
      QAccessibleStateChangeEvent event(iface, changed);
      Send(event);
      if (item.Selected) focus = iface;
    }
  }
  // Sent last, when the other changes have been told and the old selection is already known to be
  // gone.
  if (focus) Send(focus, QAccessible::Focus);
  if (exposed.Items.empty() && exposed.Interfaces.empty()) Registry().erase(w);
}
