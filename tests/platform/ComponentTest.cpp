// Owners destroy what they own; removals are told to the fellows and to who asked, before the
// removed component is gone; no registration outlives either side.
#include <Scribolant/Component.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
struct Event {
  std::string receiver, component;
  TOperation operation;
  bool componentWhole;
  friend bool operator==(const Event&, const Event&) = default;
};

class Probe : public TComponent {
public:
  Probe(TComponent* owner, std::string name, std::vector<Event>* log)
      : TComponent(owner), FLog(log) {
    SetName(name);
  }
  ~Probe() override {
    Destroying();
    FWhole = false;
  }
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    auto* p = dynamic_cast<Probe*>(c);
    FLog->push_back({Name(), c->Name(), op, p && p->FWhole});
  }

private:
  std::vector<Event>* FLog;
  bool FWhole = true;
};

TEST(ComponentTest, InsertAndRemoveAreToldToTheFellowsWhileTheRemovedIsWhole) {
  std::vector<Event> log;
  auto owner = std::make_unique<Probe>(nullptr, "owner", &log);
  auto* a = new Probe(owner.get(), "a", &log);
  new Probe(owner.get(), "b", &log);
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(0), a);
  // An insertion is told while the new component is still being built (it has no name yet):
  // to the owner, and through it to the fellows already there.
  std::vector<std::pair<std::string, TOperation>> inserts;
  for (const auto& e : log)
    inserts.emplace_back(e.receiver, e.operation);
  EXPECT_EQ(inserts, (std::vector<std::pair<std::string, TOperation>>{
                         {"owner", opInsert}, {"a", opInsert}, {"owner", opInsert}}));
  log.clear();
  delete a;
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(log, (std::vector<Event>{{"b", "a", opRemove, true}, {"owner", "a", opRemove, true}}));
}

TEST(ComponentTest, FreeNotificationReachesAComponentOfAnotherOwner) {
  std::vector<Event> log;
  auto form1 = std::make_unique<Probe>(nullptr, "form1", &log);
  auto form2 = std::make_unique<Probe>(nullptr, "form2", &log);
  auto* watcher = new Probe(form1.get(), "watcher", &log);
  auto* watched = new Probe(form2.get(), "watched", &log);
  watched->FreeNotification(watcher);
  watched->FreeNotification(watcher); // asking twice registers once
  log.clear();
  delete watched;
  EXPECT_EQ(log, (std::vector<Event>{{"watcher", "watched", opRemove, true},
                                     {"form2", "watched", opRemove, true}}));
}

TEST(ComponentTest, NoRegistrationOutlivesEitherSide) {
  // Under AddressSanitizer a registration left behind would be a use after free.
  std::vector<Event> log;
  {
    auto watcher = std::make_unique<Probe>(nullptr, "watcher", &log);
    auto watched = std::make_unique<Probe>(nullptr, "watched", &log);
    watched->FreeNotification(watcher.get());
    watcher.reset(); // the watcher goes first: the watched one must forget it
    log.clear();
    watched.reset();
    EXPECT_TRUE(log.empty());
  }
  {
    auto watcher = std::make_unique<Probe>(nullptr, "watcher", &log);
    auto watched = std::make_unique<Probe>(nullptr, "watched", &log);
    watched->FreeNotification(watcher.get());
    watched->RemoveFreeNotification(watcher.get());
    log.clear();
    watched.reset();
    EXPECT_TRUE(log.empty());
  }
}

TEST(ComponentTest, AnOwnerDestroysWhatItOwnsLastFirst) {
  std::vector<Event> log;
  auto owner = std::make_unique<Probe>(nullptr, "owner", &log);
  for (auto n : {"a", "b", "c"})
    new Probe(owner.get(), n, &log);
  log.clear();
  owner.reset();
  // The owner itself is no longer a Probe while it destroys its components, so only the fellows
  // report; c goes first and is told to no one left but a and b.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], (Event{"a", "c", opRemove, true}));
  EXPECT_EQ(log[1], (Event{"b", "c", opRemove, true}));
  EXPECT_EQ(log[2], (Event{"a", "b", opRemove, true}));
}
} // namespace
