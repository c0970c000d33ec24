#pragma once
// The component's undo history: one small record per lasting change to the captions, each keeping
// only what it needs to take its change back and to make it again (the caption it touched, its
// state before and after, its place in the list), never a copy of the list. So a step costs the
// same whatever the number of captions.
#include <Scribolant/MyShape.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Scribolant::Internal {

// Which caption is current and whether it shows its handles. Current is a caption in the list at
// the moment the selection was taken, or none.
struct TSelection {
  TMyShape* Current = nullptr;
  bool Selected = false;
};

// What a change works on: the component's list and its current caption.
struct TCaptions {
  std::vector<std::unique_ptr<TMyShape>>& Shapes;
  TMyShape*& Current;
};

// One recorded change. Undo takes the list from the state after the change to the state before
// it, Redo the other way; the selection around the change is put back by the history.
class TChange {
public:
  virtual ~TChange() = default;
  virtual void Undo(TCaptions& c) = 0;
  virtual void Redo(TCaptions& c) = 0;
  // The memory the change keeps: itself, the points it holds and the captions it holds while
  // they are out of the list.
  virtual std::size_t Bytes() const = 0;

  TSelection Before, After;
};

// A caption appended at the end of the list.
class TPlaceChange : public TChange {
public:
  explicit TPlaceChange(TMyShape* shape) : FShape(shape) {}
  void Undo(TCaptions& c) override;
  void Redo(TCaptions& c) override;
  std::size_t Bytes() const override;

private:
  TMyShape* FShape;
  std::unique_ptr<TMyShape> FHeld; // the caption while its placing is undone
};

// A caption taken out of the list at an index.
class TDeleteChange : public TChange {
public:
  TDeleteChange(std::unique_ptr<TMyShape> removed, std::size_t index)
      : FShape(removed.get()), FHeld(std::move(removed)), FIndex(index) {}
  void Undo(TCaptions& c) override;
  void Redo(TCaptions& c) override;
  std::size_t Bytes() const override;

private:
  TMyShape* FShape;
  std::unique_ptr<TMyShape> FHeld; // the caption while its deletion stands
  std::size_t FIndex;
};

// A caption's points changed otherwise than all by one offset (a resize, or a move held at the
// edge of the coordinate range): both lists are kept.
class TMoveChange : public TChange {
public:
  TMoveChange(TMyShape* shape, std::vector<TPoint> before, std::vector<TPoint> after)
      : FShape(shape), FBefore(std::move(before)), FAfter(std::move(after)) {}
  void Undo(TCaptions&) override { FShape->Points = FBefore; }
  void Redo(TCaptions&) override { FShape->Points = FAfter; }
  std::size_t Bytes() const override;

private:
  TMyShape* FShape;
  std::vector<TPoint> FBefore, FAfter;
};

// A caption moved as a whole, by a drag or a step: only the offset is kept, so a move costs the
// same whatever the number of points.
class TShiftChange : public TChange {
public:
  TShiftChange(TMyShape* shape, long long dx, long long dy) : FShape(shape), FDX(dx), FDY(dy) {}
  void Undo(TCaptions&) override { Shift(-FDX, -FDY); }
  void Redo(TCaptions&) override { Shift(FDX, FDY); }
  std::size_t Bytes() const override { return sizeof(*this); }

private:
  void Shift(long long dx, long long dy);
  TMyShape* FShape;
  long long FDX, FDY;
};

// The change from `before` to the caption's present points: a shift when every point moved by the
// same offset, else both lists. None when nothing moved.
std::unique_ptr<TChange> MoveChangeOf(TMyShape* shape, std::vector<TPoint> before);

// What a text change touches of a caption.
struct TTextState {
  ShortString<50> Caption;
  std::vector<TPoint> Points;
  friend bool operator==(const TTextState& a, const TTextState& b) {
    return a.Caption.str() == b.Caption.str() && a.Points == b.Points;
  }
};
TTextState TextStateOf(const TMyShape& shape);

// A caption's text changed, and with it the far corner of its box.
class TRetextChange : public TChange {
public:
  TRetextChange(TMyShape* shape, TTextState before, TTextState after)
      : FShape(shape), FBefore(std::move(before)), FAfter(std::move(after)) {}
  void Undo(TCaptions&) override { Put(FBefore); }
  void Redo(TCaptions&) override { Put(FAfter); }
  std::size_t Bytes() const override;

private:
  void Put(const TTextState& state);
  TMyShape* FShape;
  TTextState FBefore, FAfter;
};

// A caption's font changed, and with it the far corner of its box.
class TRestyleChange : public TChange {
public:
  TRestyleChange(TMyShape* shape, const TFont& before, std::vector<TPoint> pointsBefore)
      : FShape(shape), FBefore(before), FAfter(*shape->Font),
        FPointsBefore(std::move(pointsBefore)), FPointsAfter(shape->Points) {}
  void Undo(TCaptions&) override { Put(FBefore, FPointsBefore); }
  void Redo(TCaptions&) override { Put(FAfter, FPointsAfter); }
  std::size_t Bytes() const override;

private:
  void Put(const TFont& font, const std::vector<TPoint>& points) {
    FShape->Font->Assign(font);
    FShape->Points = points;
  }
  TMyShape* FShape;
  TFont FBefore, FAfter;
  std::vector<TPoint> FPointsBefore, FPointsAfter;
};

// The changes made, oldest first, and how many of them are in effect: those before that count can
// be undone, those from it on redone. A new change discards what could have been redone; beyond
// Limit changes, or ByteLimit bytes kept, the oldest are dropped (the newest change is always
// kept).
class THistory {
public:
  static constexpr std::size_t Limit = 1000;
  static constexpr std::size_t ByteLimit = std::size_t(64) << 20;

  // Takes the change; if even that fails for want of memory, the history is emptied, so that it
  // never holds a change whose state is gone.
  void Record(std::unique_ptr<TChange> change) noexcept;
  bool CanUndo() const { return FDone > 0; }
  bool CanRedo() const { return FDone < FChanges.size(); }
  // Each puts back the selection of its side of the change.
  bool Undo(TCaptions& c);
  bool Redo(TCaptions& c);
  // How many changes were ever recorded: a host call records one when this grows.
  std::uint64_t Recorded() const { return FRecorded; }
  std::size_t UndoCount() const { return FDone; }
  std::size_t RedoCount() const { return FChanges.size() - FDone; }
  // The memory the changes keep, as their Bytes() count it.
  std::size_t Bytes() const { return FBytes; }
  void Clear() noexcept;

private:
  static std::size_t Cost(const TChange& change) {
    return change.Bytes() + sizeof(std::unique_ptr<TChange>);
  }
  std::deque<std::unique_ptr<TChange>> FChanges;
  std::size_t FDone = 0;
  std::size_t FBytes = 0;
  std::uint64_t FRecorded = 0;
};

} // namespace Scribolant::Internal
