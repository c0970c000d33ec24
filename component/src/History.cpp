#include "History.h"

#include <Scribolant/MyText.h>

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

std::size_t PointBytes(const std::vector<TPoint>& points) {
  return points.capacity() * sizeof(TPoint);
}

// A caption the history holds: the object with its own pen, font and canvas, and its points.
std::size_t HeldBytes(const std::unique_ptr<TMyShape>& held) {
  if (!held) return 0;
  return sizeof(TMyText) + sizeof(TPen) + sizeof(TFont) + sizeof(TCanvas) +
         PointBytes(held->Points);
}

void Restore(TCaptions& c, const TSelection& s) {
  // Only the current caption can be selected: clearing it clears every handle.
  if (c.Current) c.Current->Selected = false;
  c.Current = s.Current;
  if (s.Current) s.Current->Selected = s.Selected;
}
} // namespace

std::size_t TPlaceChange::Bytes() const {
  return sizeof(*this) + HeldBytes(FHeld);
}

std::size_t TDeleteChange::Bytes() const {
  return sizeof(*this) + HeldBytes(FHeld);
}

std::size_t TMoveChange::Bytes() const {
  return sizeof(*this) + PointBytes(FBefore) + PointBytes(FAfter);
}

std::size_t TRetextChange::Bytes() const {
  return sizeof(*this) + PointBytes(FBefore.Points) + PointBytes(FAfter.Points);
}

std::size_t TRestyleChange::Bytes() const {
  // What the toolkit keeps for a font, its name among it, is shared with the caption while the
  // caption keeps the font; the names are counted as if the record held them alone.
  return sizeof(*this) + FBefore.Name().size() + FAfter.Name().size() + PointBytes(FPointsBefore) +
         PointBytes(FPointsAfter);
}

void TShiftChange::Shift(long long dx, long long dy) {
  // The points are those the shift was made from or to, so each step lands in range; held there
  // all the same.
  for (TPoint& p : FShape->Points)
    p = Point(ClampToInt(p.X + dx), ClampToInt(p.Y + dy));
}

std::unique_ptr<TChange> MoveChangeOf(TMyShape* shape, std::vector<TPoint> before) {
  const std::vector<TPoint>& after = shape->Points;
  if (!after.empty() && after.size() == before.size()) {
    const long long dx = 0LL + after[0].X - before[0].X, dy = 0LL + after[0].Y - before[0].Y;
    bool shift = true;
    for (std::size_t i = 1; shift && i < after.size(); ++i)
      shift = 0LL + after[i].X - before[i].X == dx && 0LL + after[i].Y - before[i].Y == dy;
    if (shift) return dx || dy ? std::make_unique<TShiftChange>(shape, dx, dy) : nullptr;
  }
  if (after == before) return nullptr;
  return std::make_unique<TMoveChange>(shape, std::move(before), after);
}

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
    while (FChanges.size() > FDone) {
      FBytes -= Cost(*FChanges.back());
      FChanges.pop_back();
    }
    const std::size_t cost = Cost(*change);
    FChanges.push_back(std::move(change));
    FBytes += cost;
    ++FDone;
    ++FRecorded;
    while (FChanges.size() > Limit || (FBytes > ByteLimit && FChanges.size() > 1)) {
      FBytes -= Cost(*FChanges.front());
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
  // Taking a change back may move a caption into it, or out of it.
  const std::size_t was = Cost(change);
  change.Undo(c);
  FBytes = FBytes - was + Cost(change);
  Restore(c, change.Before);
  return true;
}

bool THistory::Redo(TCaptions& c) {
  if (!CanRedo()) return false;
  TChange& change = *FChanges[FDone++];
  const std::size_t was = Cost(change);
  change.Redo(c);
  FBytes = FBytes - was + Cost(change);
  Restore(c, change.After);
  return true;
}

void THistory::Clear() noexcept {
  FChanges.clear();
  FDone = 0;
  FBytes = 0;
}

} // namespace Scribolant::Internal
