#include "History.h"

#include <algorithm>

namespace Scribolant::Internal {

namespace {
// The index of the caption in the list, looked for from the given place first: the history puts
// every caption back where it was, so the first look finds it.
std::size_t IndexOf(const std::vector<std::unique_ptr<TMyShape>>& shapes, const TMyShape* shape,
                    std::size_t expected) {
  if (expected < shapes.size() && shapes[expected].get() == shape) return expected;
  const auto it = std::find_if(shapes.begin(), shapes.end(),
                               [shape](const auto& s) { return s.get() == shape; });
  return std::size_t(it - shapes.begin());
}

void Restore(TCaptions& c, const TSelection& s) {
  // Only the current caption can be selected: clearing it clears every handle.
  if (c.Current) c.Current->Selected = false;
  c.Current = s.Current;
  if (s.Current) s.Current->Selected = s.Selected;
}
} // namespace

void TPlaceChange::Undo(TCaptions& c) {
  const std::size_t at = IndexOf(c.Shapes, FShape, c.Shapes.size() - 1);
  if (at == c.Shapes.size()) return;
  FHeld = std::move(c.Shapes[at]);
  c.Shapes.erase(c.Shapes.begin() + std::ptrdiff_t(at));
}

void TPlaceChange::Redo(TCaptions& c) {
  if (!FHeld) return;
  c.Shapes.push_back(std::move(FHeld));
}

void TDeleteChange::Undo(TCaptions& c) {
  if (!FHeld) return;
  const std::size_t at = std::min(FIndex, c.Shapes.size());
  c.Shapes.insert(c.Shapes.begin() + std::ptrdiff_t(at), std::move(FHeld));
}

void TDeleteChange::Redo(TCaptions& c) {
  const std::size_t at = IndexOf(c.Shapes, FShape, FIndex);
  if (at == c.Shapes.size()) return;
  FHeld = std::move(c.Shapes[at]);
  c.Shapes.erase(c.Shapes.begin() + std::ptrdiff_t(at));
}

TTextState TextStateOf(const TMyShape& shape) {
  return {shape.Caption, shape.Points};
}

void TRetextChange::Put(const TTextState& state) {
  FShape->Caption = state.Caption.str();
  FShape->Points = state.Points;
}

void THistory::Record(std::unique_ptr<TChange> change) noexcept {
  if (!change) return;
  try {
    // What could have been redone goes first: its captions were never seen after the undo.
    while (FChanges.size() > FDone)
      FChanges.pop_back();
    FChanges.push_back(std::move(change));
    ++FDone;
    ++FRecorded;
    if (FChanges.size() > Limit) {
      FChanges.pop_front();
      --FDone;
    }
  } catch (...) {
    Clear();
  }
}

bool THistory::Undo(TCaptions& c) {
  if (!CanUndo()) return false;
  TChange& change = *FChanges[--FDone];
  change.Undo(c);
  Restore(c, change.Before);
  return true;
}

bool THistory::Redo(TCaptions& c) {
  if (!CanRedo()) return false;
  TChange& change = *FChanges[FDone++];
  change.Redo(c);
  Restore(c, change.After);
  return true;
}

void THistory::Clear() noexcept {
  FChanges.clear();
  FDone = 0;
}

} // namespace Scribolant::Internal
