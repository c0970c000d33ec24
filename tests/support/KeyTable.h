#pragma once
// The component's keys as one table, run twice: through HandleKey directly (the component's
// tests) and as real key presses in the demo's main window (its keyboard test). Each row says
// which operation the key is; the test compares what the key did with what that operation does
// on a twin of the same start, pixel for pixel.
#include "ImageCompare.h"
#include <Scribolant/Scribolant.h>

#include <QImage>
#include <Qt>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct TKeyRow {
  std::string Name;
  Qt::Key QtKey; // as the user presses it
  Qt::KeyboardModifiers Modifiers;
  TKeyCode Key; // as the windows report it
  TShiftState Shift;
  bool DuringDrag; // pressed while a caption is dragged, the button held
  // The operation the key is, or none for a key the component leaves alone (HandleKey answers
  // false and nothing changes).
  std::function<void(TMyScribolant&)> Same;
  bool OpensTheEditor = false; // which takes the keyboard focus
};

inline std::vector<TKeyRow> KeyTable() {
  using C = TMyScribolant;
  const auto del = [](C& c) { c.DeleteSelected(); };
  const auto move = [](int dx, int dy) { return [dx, dy](C& c) { c.MoveSelected(dx, dy); }; };
  const auto undo = [](C& c) { c.Undo(); };
  const auto redo = [](C& c) { c.Redo(); };
  const auto cancel = [](C& c) { c.CancelPress(); };
  const auto next = [](C& c) { c.SelectNext(); };
  const auto previous = [](C& c) { c.SelectPrevious(); };
  const auto insert = [](C& c) { c.PlaceInTheMiddle(); };
  const auto edit = [](C& c) { c.EditSelected(); };
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier,
                              ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
  return {
      {"Delete", Qt::Key_Delete, none, VK_DELETE, {}, false, del},
      {"Backspace", Qt::Key_Backspace, none, VK_BACK, {}, false, del},
      {"ShiftDelete", Qt::Key_Delete, shift, VK_DELETE, {ssShift}, false, del},
      {"CtrlDelete", Qt::Key_Delete, ctrl, VK_DELETE, {ssCtrl}, false, {}},
      {"CtrlBackspace", Qt::Key_Backspace, ctrl, VK_BACK, {ssCtrl}, false, {}},
      {"Left", Qt::Key_Left, none, VK_LEFT, {}, false, move(-1, 0)},
      {"Right", Qt::Key_Right, none, VK_RIGHT, {}, false, move(1, 0)},
      {"Up", Qt::Key_Up, none, VK_UP, {}, false, move(0, -1)},
      {"Down", Qt::Key_Down, none, VK_DOWN, {}, false, move(0, 1)},
      {"ShiftLeft", Qt::Key_Left, shift, VK_LEFT, {ssShift}, false, move(-10, 0)},
      {"ShiftRight", Qt::Key_Right, shift, VK_RIGHT, {ssShift}, false, move(10, 0)},
      {"ShiftUp", Qt::Key_Up, shift, VK_UP, {ssShift}, false, move(0, -10)},
      {"ShiftDown", Qt::Key_Down, shift, VK_DOWN, {ssShift}, false, move(0, 10)},
      {"AltLeft", Qt::Key_Left, alt, VK_LEFT, {ssAlt}, false, {}},
      {"LeftDuringADrag", Qt::Key_Left, none, VK_LEFT, {}, true, move(-1, 0)},
      {"CtrlZ", Qt::Key_Z, ctrl, 'Z', {ssCtrl}, false, undo},
      {"CtrlY", Qt::Key_Y, ctrl, 'Y', {ssCtrl}, false, redo},
      {"CtrlShiftZ", Qt::Key_Z, ctrl | shift, 'Z', {ssCtrl, ssShift}, false, redo},
      {"CtrlShiftY", Qt::Key_Y, ctrl | shift, 'Y', {ssCtrl, ssShift}, false, {}},
      {"CtrlAltZ", Qt::Key_Z, ctrl | alt, 'Z', {ssCtrl, ssAlt}, false, {}},
      {"Z", Qt::Key_Z, none, 'Z', {}, false, {}},
      {"Y", Qt::Key_Y, none, 'Y', {}, false, {}},
      {"CtrlZDuringADrag", Qt::Key_Z, ctrl, 'Z', {ssCtrl}, true, undo},
      {"EscapeDuringADrag", Qt::Key_Escape, none, VK_ESCAPE, {}, true, cancel},
      {"EscapeWithNoPress", Qt::Key_Escape, none, VK_ESCAPE, {}, false, {}},
      {"CtrlRight", Qt::Key_Right, ctrl, VK_RIGHT, {ssCtrl}, false, next},
      {"CtrlDown", Qt::Key_Down, ctrl, VK_DOWN, {ssCtrl}, false, next},
      {"CtrlLeft", Qt::Key_Left, ctrl, VK_LEFT, {ssCtrl}, false, previous},
      {"CtrlUp", Qt::Key_Up, ctrl, VK_UP, {ssCtrl}, false, previous},
      {"CtrlShiftRight", Qt::Key_Right, ctrl | shift, VK_RIGHT, {ssCtrl, ssShift}, false, next},
      {"CtrlRightDuringADrag", Qt::Key_Right, ctrl, VK_RIGHT, {ssCtrl}, true, next},
      {"Insert", Qt::Key_Insert, none, VK_INSERT, {}, false, insert},
      {"ShiftInsert", Qt::Key_Insert, shift, VK_INSERT, {ssShift}, false, {}},
      {"F2", Qt::Key_F2, none, VK_F1 + 1, {}, false, edit, true},
      {"Enter", Qt::Key_Return, none, VK_RETURN, {}, false, edit, true},
      {"CtrlEnter", Qt::Key_Return, ctrl, VK_RETURN, {ssCtrl}, false, {}},
      {"Home", Qt::Key_Home, none, VK_HOME, {}, false, {}},
      {"A", Qt::Key_A, none, 'A', {}, false, {}},
  };
}

inline std::string KeyRowName(const testing::TestParamInfo<TKeyRow>& info) {
  return info.param.Name;
}

// What a key can change: the picture, the captions, the history and the press.
struct TKeyOutcome {
  QImage Picture;
  std::vector<std::vector<TPoint>> Points;
  int Selected;
  bool CanUndo, CanRedo;
  std::uint8_t PressState;
  bool operator==(const TKeyOutcome&) const = default;
};

inline TKeyOutcome OutcomeOf(const TMyScribolant& c, const QImage& picture) {
  TKeyOutcome o{picture, {}, c.SelectedIndex(), c.CanUndo(), c.CanRedo(), c.GetPressState()};
  for (int i = 0; i < c.ShapeCount(); ++i)
    o.Points.push_back(c.GetShape(i)->Points);
  return o;
}

inline void PrintTo(const TKeyRow& row, std::ostream* os) {
  *os << row.Name;
}

// The key's outcome is the operation's, whole pictures compared; and, given the start, the
// operation changed something.
inline void ExpectSameOutcome(const TKeyOutcome& got, const TKeyOutcome& want,
                              const TKeyOutcome* start) {
  EXPECT_TRUE(SameImage(got.Picture, want.Picture));
  EXPECT_EQ(got.Points, want.Points);
  EXPECT_EQ(got.Selected, want.Selected);
  EXPECT_EQ(got.CanUndo, want.CanUndo);
  EXPECT_EQ(got.CanRedo, want.CanRedo);
  EXPECT_EQ(got.PressState, want.PressState);
  if (start) {
    EXPECT_FALSE(want == *start) << "the operation changed something";
  }
}
