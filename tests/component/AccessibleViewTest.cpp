// The captions as a screen reader sees them: one static text per caption under the image, named
// by its text, with its box on the screen and its selection, and the events sent as captions are
// placed, deleted, renamed, moved and selected.
#include "ImageAccessibilityFactory.h"
#include "TestKit.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <QWidget>
#include <vector>

namespace {

// Reduces an accessibility event to its type and the caption's name, so that expected sequences
// can be written as literals and compared with ==.
struct TEvent {
  QAccessible::Event Type;
  QString Name;
  bool operator==(const TEvent&) const = default;
};
std::vector<TEvent> Events;
// The name is read while the event is being delivered, since a deleted caption can't be asked for
// it afterwards. Events without an interface, or with a role other than static text, are dropped.
void Record(QAccessibleEvent* e) {
  QAccessibleInterface* iface = e->accessibleInterface();
  if (iface && iface->role() == QAccessible::StaticText)
    Events.push_back({e->type(), iface->text(QAccessible::Name)});
}
void PrintTo(const TEvent& e, std::ostream* os) {
  *os << "event " << int(e.Type) << " on \"" << e.Name.toStdString() << "\"";
}

class AccessibleView : public TwoCaptions {
public:
  void SetUp() override {
    Scribolant::Internal::SetAccessibilityListener(Record);
    TwoCaptions::SetUp();
    image->Handle()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(image->Handle()));
    c.SetAComponent(image.get()); // attached again, with the screen reader listening
    // Drops what showing and attaching sent, so a test starts from an empty list.
    Events.clear();
  }
  void TearDown() override {
    TwoCaptions::TearDown();
    Scribolant::Internal::SetAccessibilityListener(nullptr);
  }
  QAccessibleInterface* View() { return QAccessible::queryAccessibleInterface(image->Handle()); }
  QAccessibleInterface* Child(int i) { return View()->child(i); }
  QString Name(int i) { return Child(i)->text(QAccessible::Name); }
  // Hands over the events since the last call and leaves the list empty, so a step is checked
  // against its own events alone.
  std::vector<TEvent> Take() { return std::exchange(Events, {}); }
};

TEST_F(AccessibleView, EachCaptionIsAStaticTextWithItsNameBoxAndSelection) {
  ASSERT_EQ(View()->childCount(), 2);
  EXPECT_EQ(Child(0)->role(), QAccessible::StaticText);
  EXPECT_EQ(Name(0), "Alpha");
  EXPECT_EQ(Name(1), "Beta");
  const QPoint origin = image->Handle()->mapToGlobal(QPoint(0, 0));
  // Boxes are in screen coordinates: Beta's place in the image, (100, 60), plus the image's global
  // origin.
  EXPECT_EQ(Child(1)->rect(), QRect(origin + QPoint(100, 60), QSize(50, 16)));
  EXPECT_TRUE(Child(1)->state().selected);
  EXPECT_TRUE(Child(1)->state().focused);
  EXPECT_FALSE(Child(0)->state().selected);
  EXPECT_EQ(Child(0)->parent(), View());
  EXPECT_EQ(View()->indexOfChild(Child(1)), 1);
  EXPECT_EQ(View()->childAt(origin.x() + 20, origin.y() + 15), Child(0));
}

TEST_F(AccessibleView, ChangesAreAnnounced) {
  c.SetText("Gamma");
  Take();
  ASSERT_TRUE(c.PlaceAt(20, 90));
  ASSERT_EQ(View()->childCount(), 3);
  EXPECT_EQ(Name(2), "Gamma");
  const std::vector<TEvent> placed = Take();
  // Only the presence of the creation event is required, as other events may come with it; the
  // focus event must be the last.
  EXPECT_NE(std::find(placed.begin(), placed.end(), TEvent{QAccessible::ObjectCreated, "Gamma"}),
            placed.end());
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(placed.back(), (TEvent{QAccessible::Focus, "Gamma"})) << "the new caption is selected";

  ASSERT_TRUE(c.SetSelectedText("Delta"));
  // Both events carry the new name, so the caption is already renamed when the first one is sent.
  EXPECT_EQ(Take(), (std::vector<TEvent>{{QAccessible::NameChanged, "Delta"},
                                         {QAccessible::LocationChanged, "Delta"}}));
  ASSERT_TRUE(c.MoveSelected(3, 0));
  EXPECT_EQ(Take(), (std::vector<TEvent>{{QAccessible::LocationChanged, "Delta"}}));

  ASSERT_TRUE(c.SelectNext());
  const std::vector<TEvent> selected = Take();
  ASSERT_FALSE(selected.empty());
  // Delta is the last of three captions (index 2), so selecting the next one wraps round to Alpha
  // at index 0.
  EXPECT_EQ(selected.back(), (TEvent{QAccessible::Focus, "Alpha"}));
  EXPECT_TRUE(Child(0)->state().focused);
  EXPECT_FALSE(Child(2)->state().selected);

  // The point (120, 68) lies in Beta's box, which spans 100 to 150 across and 60 to 76 down.
  c.ImageMouseDown(image.get(), mbLeft, {ssLeft}, 120, 68); // a press picks Beta
  const std::vector<TEvent> picked = Take();
  ASSERT_FALSE(picked.empty());
  EXPECT_EQ(picked.back(), (TEvent{QAccessible::Focus, "Beta"}));
  c.ImageMouseUp(image.get(), mbLeft, {}, 120, 68);

  ASSERT_TRUE(c.DeleteShape(0));
  ASSERT_EQ(View()->childCount(), 2);
  EXPECT_EQ(Name(0), "Beta");
  const std::vector<TEvent> deleted = Take();
  ASSERT_FALSE(deleted.empty());
  // The event still carries the name "Alpha", so it must go out while the caption's interface can
  // answer.
  EXPECT_EQ(deleted.front(), (TEvent{QAccessible::ObjectDestroyed, "Alpha"}));
}

TEST_F(AccessibleView, DetachedOrDestroyedTheImageHasNoCaptions) {
  // The id is kept instead of the pointer, which would dangle once the interface is deleted;
  // looking up the id then gives null.
  const QAccessible::Id beta = QAccessible::uniqueId(Child(1));
  c.SetAComponent(nullptr);
  EXPECT_EQ(View()->childCount(), 0);
  EXPECT_EQ(QAccessible::accessibleInterface(beta), nullptr) << "its interface is gone";
  c.SetAComponent(image.get());
  EXPECT_EQ(View()->childCount(), 2);
  {
    // A second component takes the same image, receives a null shape and is destroyed at the end
    // of the block, while the first component and the image live on.
    TTestScribolant other(nullptr);
    other.SetAComponent(image.get());
    other.AppendShape(nullptr);
  }
  image.reset(); // the interfaces go with it (the sanitizer build checks)
  c.RedrawAll();
}

} // namespace
