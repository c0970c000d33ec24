// HandleKey against the shared key table: each key does exactly what its operation does on a
// twin of the same start, and answers whether it was the component's.
#include "KeyTable.h"
#include "TestKit.h"

namespace {

// Two captions, the first selected, one move undone (so that both undo and redo have work),
// and, for the rows that ask, a drag of the selected caption in progress.
struct TKeyStage {
  explicit TKeyStage(bool duringDrag) {
    image = MakeImage(200, 120);
    c.SetShapeTool(SpSelecting);
    c.SetAComponent(image.get());
    AddCaption(c, "Alpha", Point(10, 10), Point(70, 26), MakeFont(-14, clYellow));
    AddCaption(c, "Beta", Point(100, 60), Point(150, 76), MakeFont(-11, clBlue));
    c.HandleMouseDown(mbLeft, {}, 20, 15); // picks Alpha
    c.HandleMouseUp(mbLeft, {}, 20, 15);
    c.MoveSelected(5, 0);
    c.MoveSelected(0, 5);
    c.Undo();
    if (duringDrag) {
      c.HandleMouseDown(mbLeft, {}, 20, 20);
      c.HandleMouseMove({ssLeft}, 40, 50);
    }
  }
  TKeyOutcome Outcome() { return OutcomeOf(c, PictureOf(image.get())); }

  std::unique_ptr<TImage> image;
  TTestScribolant c{nullptr};
};

class Keys : public SettingsReset, public testing::WithParamInterface<TKeyRow> {};

TEST_P(Keys, DoWhatTheirOperationDoes) {
  const TKeyRow& row = GetParam();
  TKeyStage keyed(row.DuringDrag), twin(row.DuringDrag);
  const TKeyOutcome start = twin.Outcome();
  ASSERT_TRUE(twin.c.CanUndo() && twin.c.CanRedo() && twin.c.SelectedIndex() == 0);

  TKeyCode key = row.Key;
  const bool used = keyed.c.HandleKey(key, row.Shift);
  if (row.Same) row.Same(twin.c);
  EXPECT_EQ(used, bool(row.Same));
  EXPECT_EQ(key, used ? 0 : row.Key) << "a key used is set to 0, another left as it was";

  const TKeyOutcome got = keyed.Outcome(), want = twin.Outcome();
  ExpectSameOutcome(got, want, row.Same ? &start : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, Keys, testing::ValuesIn(KeyTable()), KeyRowName);

} // namespace
