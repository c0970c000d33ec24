/*
 * Checks that a TNotifyEvent bound to an object and a method calls that object, equals another
 * only when both match, and gives the object back through Target when asked with the same method.
 * Host counts the calls, and its second handler is the method that must not match. The last test
 * uses TShiftState as a set.
 */
#include <Scribolant/Events.h>
#include <Scribolant/Object.h>

#include <gtest/gtest.h>

namespace {
struct Host : TObject {
  int calls = 0;
  void Click(TObject*) { ++calls; }
  void Other(TObject*) {}
};

TEST(EventTest, BoundHandlersCallTheirObjectAndCompareByMethodAndObject) {
  Host a, b;
  TNotifyEvent empty;
  EXPECT_FALSE(empty);
  TNotifyEvent click(&a, &Host::Click);
  ASSERT_TRUE(click);
  click(nullptr);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(click, TNotifyEvent(&a, &Host::Click));
  EXPECT_FALSE(click == TNotifyEvent(&b, &Host::Click));
  EXPECT_FALSE(click == TNotifyEvent(&a, &Host::Other));
  TNotifyEvent copy = click;
  EXPECT_EQ(copy, click);
  EXPECT_EQ(empty, TNotifyEvent());
  TNotifyEvent lambda([](TObject*) {});
  EXPECT_TRUE(lambda);
  // Lambdas have no method and object to compare, so even two that do the same are unequal.
  EXPECT_FALSE(lambda == TNotifyEvent([](TObject*) {}));
  // Wrapping an empty function must not make the event look assigned.
  EXPECT_FALSE(TNotifyEvent(std::function<void(TObject*)>()));
}

TEST(EventTest, TheTargetIsTheObjectOfTheGivenMethod) {
  Host a;
  const TNotifyEvent click(&a, &Host::Click);
  EXPECT_EQ(click.Target(&Host::Click), &a);
  EXPECT_EQ(TNotifyEvent(click).Target(&Host::Click), &a);
  EXPECT_EQ(click.Target(&Host::Other), nullptr);
  EXPECT_EQ(TNotifyEvent().Target(&Host::Click), nullptr);
  // Naming an object beside a lambda does not bind Click to it.
  EXPECT_EQ(TNotifyEvent([](TObject*) {}, &a).Target(&Host::Click), nullptr);
}

TEST(EventTest, ShiftStateIsASet) {
  TShiftState s{ssLeft, ssDouble};
  EXPECT_TRUE(s.Contains(ssLeft));
  EXPECT_TRUE(s.Contains(ssDouble));
  EXPECT_FALSE(s.Contains(ssShift));
  s.Exclude(ssLeft).Include(ssCtrl);
  EXPECT_EQ(s, (TShiftState{ssCtrl, ssDouble}));
}
} // namespace
