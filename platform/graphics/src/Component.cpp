/*
 * Keeps a tree of components: an owner holds its children through unique_ptr, and each child
 * points back with FOwner. Notification carries inserts and removals down the tree, while
 * FFreeNotifies links components regardless of ownership, recorded on both sides. Teardown
 * announces the removal first, then destroys the children, then leaves the owner's list.
 */
#include <Scribolant/Component.h>

#include <algorithm>

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  DestroyComponents();
  // The owner's unique_ptr still holds this object, so it is let go with release(); running its
  // deleter here would destroy the object twice.
  if (FOwner) FOwner->ReleaseComponent(this).release();
}

void TComponent::InsertComponent(TComponent* component) {
  FComponents.emplace_back(component);
  component->FOwner = this;
  Notification(component, opInsert);
}

std::unique_ptr<TComponent> TComponent::ReleaseComponent(TComponent* component) {
  auto it = std::find_if(FComponents.begin(), FComponents.end(),
                         [component](const auto& c) { return c.get() == component; });
  if (it == FComponents.end()) return nullptr;
  std::unique_ptr<TComponent> owned = std::move(*it);
  FComponents.erase(it);
  component->FOwner = nullptr;
  return owned;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    std::unique_ptr<TComponent> last = std::move(FComponents.back());
    FComponents.pop_back();
    // With the owner cleared, neither Destroying nor the destructor reaches back into this list,
    // so the remaining children hear of the removal from the explicit Notification below.
    last->FOwner = nullptr;
    last->Destroying();
    Notification(last.get(), opRemove);
    last.reset();
  }
}

void TComponent::Destroying() {
  if (FDestroying) return;
  // Set before anyone is told, so a nested call, or the later one from the destructor, returns at
  // once.
  FDestroying = true;
  RemoveFreeNotifications();
  if (FOwner) FOwner->Notification(this, opRemove);
}

void TComponent::RemoveFreeNotifications() {
  // Everyone registered hears of the removal once; the registrations go with it.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    auto& theirs = other->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, opRemove);
  }
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  auto add = [](std::vector<TComponent*>& list, TComponent* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  };
  add(FFreeNotifies, component);
  add(component->FFreeNotifies, this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  auto drop = [](std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  };
  drop(FFreeNotifies, component);
  drop(component->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove) RemoveFreeNotification(component);
  // Iterate by index: a notified component may not create or destroy siblings, but be safe
  // against the list shrinking.
  for (std::size_t i = 0; i < FComponents.size(); ++i) {
    TComponent* child = FComponents[i].get();
    // On insert the component is already in the list, so it is skipped here.
    if (child != component) child->Notification(component, operation);
  }
}
