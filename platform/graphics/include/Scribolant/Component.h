#pragma once
#include <Scribolant/Object.h>

#include <memory>
#include <string>
#include <vector>

class TComponent;

enum TOperation { opInsert, opRemove };

// A component: owned by another component, which destroys it with itself, and told of the
// insertion and removal of its fellow components and of any component it asked to be notified of.
class TComponent : public TObject {
public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& name) { FName = name; }
  int ComponentCount() const { return int(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(index).get(); }

  // Asks `component` to be told (through Notification) before this component is destroyed, and
  // this component before `component` is destroyed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Told of insertions and removals; the base forgets a removed component's registration and
  // passes the notice on to the components it owns.
  virtual void Notification(TComponent* component, TOperation operation);

protected:
  // Sends the removal notices while the whole object still stands. Runs once; a derived class
  // whose members a notified component may still use calls it first in its destructor.
  void Destroying();
  // Tells every component registered for free notification that this one is removed, and drops
  // their registrations; a later FreeNotification registers anew. For a component that stops
  // being usable before it is destroyed.
  void RemoveFreeNotifications();
  // Destroys the owned components, the last created first.
  void DestroyComponents();

private:
  void InsertComponent(TComponent* component);
  std::unique_ptr<TComponent> ReleaseComponent(TComponent* component);

  TComponent* FOwner = nullptr;
  std::string FName;
  std::vector<std::unique_ptr<TComponent>> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  bool FDestroying = false;
};
