#pragma once
// The steps of a random interaction: mouse events on the image, property assignments, caption
// operations, undo, redo, nudges, cancelled presses, restyles, keyboard selection and placing, and
// edits in place, each replayable on its own, and a seeded
// generator that aims them at what is on the picture.
#include <Scribolant/Font.h>
#include <Scribolant/Geometry.h>

#include <QFlags>
#include <Qt>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class TInteractionModel;

enum class TStepKind {
  Press,       // A: button (0 left, 1 right, 2 middle)
  DoubleClick, // the second press of a double click; A: button
  Move,
  Release,     // A: button
  Tool,        // A: 0 SpSelecting, 1 SpText
  Text,        // S
  Font,        // A: index into TestFont
  PenWidth,    // A
  Shadow,      // A: 0 or 1
  HotColor,    // A: colour
  ShadowColor, // A: colour
  DeleteShape, // A: index
  DeleteSelected,
  SetSelectedText, // S
  SetShapeText,    // A: index, S
  ReadTexts,       // GetSelectedText and GetShapeText of every index, -1 and ShapeCount
  Reattach,        // the same image assigned to AComponent again
  Undo,            // A: how many in a row
  Redo,            // A: how many in a row
  Nudge,           // MoveSelected(X, Y)
  Cancel,          // CancelPress
  Restyle,         // SetShapeFont(A, TestFont(X)); A = -2: SetSelectedFont
  SelectStep,      // A: 1 SelectNext, 0 SelectPrevious
  PlaceAt,         // PlaceAt(X, Y)
  Edit,            // EditSelected, the editor's text set to S, then A: 0 kept, 1 left (Escape)
};

struct TStep {
  TStepKind Kind;
  int A = 0;
  int X = 0, Y = 0;
  std::string S;
};

std::string Describe(const TStep& step);

constexpr int TestFontCount = 8;
TFont TestFont(int index);

class TStepGenerator {
public:
  explicit TStepGenerator(std::uint64_t seed) : FRandom(seed) {}
  // The next few steps (a double click is four), chosen for the state the model is in.
  std::vector<TStep> Next(const TInteractionModel& model, Qt::MouseButtons held);

private:
  int Below(int n) { return int(FRandom() % std::uint64_t(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  TPoint Aim(const TInteractionModel& model);
  std::string AnyText();

  std::mt19937_64 FRandom;
  TPoint FLast{150, 110};
};
