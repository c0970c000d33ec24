/*
 * Works out what the captions, the selection, the history and the pixels must be after each call,
 * on plain values. Mouse calls run as a small state machine: PressState 9 marks a press in
 * progress, and Mode says whether it places, picks, moves or resizes. Between repaints the canvas
 * changes by reversible drawing, so a Selected flag and its handles must change together;
 * RedrawAll rebuilds it from Snapshot. A change to the list captures the state first and hands it
 * to Commit afterwards, and Undo and Redo put such states back through Restore.
 */
#include "InteractionModel.h"

#include <algorithm>
#include <climits>

namespace {
// A caption being placed has one point until the release; the missing second one reads as a
// default TPoint.
TPoint PointOf(const TModelShape& s, int i) {
  return i < int(s.Points.size()) ? s.Points[std::size_t(i)] : TPoint{};
}
// Puts the corners in order, so points (30,10) and (5,40) give the box 5,10,30,40.
TRect Box(const TModelShape& s) {
  const TPoint a = PointOf(s, 0), b = PointOf(s, 1);
  return Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}
// The right and bottom edges lie outside: a box from 10 to 20 takes 10 but not 20.
bool Inside(const TRect& r, TPoint p) {
  return r.Left <= p.X && p.X < r.Right && r.Top <= p.Y && p.Y < r.Bottom;
}
} // namespace

TInteractionModel::TInteractionModel(const QImage& picture)
    : Snapshot(picture.copy()), Canvas(picture.copy()) {}

// Starts from Snapshot again, which wipes out every outline and handle drawn since. Unfinished is
// not in Shapes and so is not painted.
void TInteractionModel::RedrawAll() {
  std::vector<TRefCaption> captions;
  for (const auto& s : Shapes)
    captions.push_back({PointOf(*s, 0), PointOf(*s, 1), s->Caption, s->Font, s->Selected});
  Canvas = RenderPicture(Snapshot, captions, Settings);
}

// Drawing the same handles twice gives the old pixels back, so one routine both shows and hides
// them.
void TInteractionModel::DrawHandles(const TModelShape& s) {
  NotXorHandles(Canvas, PointOf(s, 0), PointOf(s, 1), Settings.HotColor);
}

// The early return matters: a second drawing would erase the handles while the flag still said
// selected.
void TInteractionModel::Select(TModelShape& s) {
  if (s.Selected) return;
  s.Selected = true;
  DrawHandles(s);
}

void TInteractionModel::Deselect(TModelShape& s) {
  if (!s.Selected) return;
  s.Selected = false;
  DrawHandles(s);
}

// Not a mere question: a hit selects the caption and a miss deselects it, and the handles on the
// canvas follow.
bool TInteractionModel::HitTest(TModelShape& s, TPoint p) {
  const bool hit = Inside(Box(s), p);
  if (hit)
    Select(s);
  else
    Deselect(s);
  return hit;
}

// Tests a square around each of the four corners; with h = 3, a corner at x = 100 takes 97 to 102.
bool TInteractionModel::OnHandle(const TModelShape& s, TPoint p) const {
  const TPoint p0 = PointOf(s, 0), p1 = PointOf(s, 1);
  for (TPoint c : {p0, Point(p1.X, p0.Y), p1, Point(p0.X, p1.Y)}) {
    const int h = RefHandleSize;
    if (Inside(Rect(c.X - h, c.Y - h, c.X + h, c.Y + h), p)) return true;
  }
  return false;
}

void TInteractionModel::Outline(const TModelShape& s) {
  switch (Mode) {
  case amCreate:
    XorOutline(Canvas, Start, CurrentPoint, s.PenWidth);
    break;
  case amMove: {
    const int dx = CurrentPoint.X - Start.X, dy = CurrentPoint.Y - Start.Y;
    const TPoint p0 = PointOf(s, 0), p1 = PointOf(s, 1);
    XorOutline(Canvas, Point(p0.X + dx, p0.Y + dy), Point(p1.X + dx, p1.Y + dy), s.PenWidth);
    break;
  }
  default:
    break; // a caption draws no resize outline
  }
}

void TInteractionModel::MouseDown(TMouseButton button, int x, int y) {
  if (button != mbLeft) return;
  // Remembers the selection for undo and cancel. A second press during the first must not
  // overwrite it, and an unfinished caption counts as none, since it is not in Shapes.
  if (PressState != 9 && (Mode == amCreate || Mode == amSelect)) {
    const bool finished = Current && Current != Unfinished.get();
    PressCurrent = finished ? Current : nullptr;
    PressSelected = finished && Current->Selected;
  }
  Start = CurrentPoint = Point(x, y);
  if (Mode == amCreate) {
    // Must come before Unfinished is replaced below, which frees the caption Current may point to.
    if (Current) Deselect(*Current);
    auto shape = std::make_unique<TModelShape>();
    shape->Points.push_back(Start);
    shape->Font = Font;
    shape->PenWidth = PenWidth;
    Current = shape.get();
    Unfinished = std::move(shape);
    PressState = 9;
    return;
  }
  if (Mode != amSelect) return;
  PressState = 9;
  // Handles go first, because their squares overlap the box and the pick below would turn the
  // press into a move.
  if (Current && Current->Selected && OnHandle(*Current, Start)) {
    Mode = amResize;
    return;
  }
  TModelShape* hit = nullptr;
  // Goes from the last caption down, so the later one wins where boxes overlap; each one missed on
  // the way is deselected by HitTest.
  for (int i = int(Shapes.size()) - 1; i >= 0 && !hit; --i)
    if (HitTest(*Shapes[std::size_t(i)], Start)) hit = Shapes[std::size_t(i)].get();
  if (!hit) return;
  Mode = amMove;
  Select(*hit);
  if (hit != Current) {
    // The loop stopped at the hit, so a current caption earlier in the list may still be selected.
    if (Current) Deselect(*Current);
    Current = hit;
  }
}

void TInteractionModel::MouseMove(int x, int y) {
  Label = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  if (PressState != 9) return;
  if (Mode != amCreate && Mode != amMove && Mode != amResize) return;
  // A press that began as a pick and was switched to the text tool outlines nothing; nor does a
  // drag whose caption was deleted.
  const TModelShape* shape = Current;
  if (Mode == amCreate && shape != Unfinished.get()) shape = nullptr;
  // From the second move on, this call erases the outline at the old CurrentPoint, and the one
  // after the assignment draws it at the new.
  if (shape) Outline(*shape);
  CurrentPoint = Point(x, y);
  if (shape) Outline(*shape);
}

void TInteractionModel::MouseUp(int x, int y) {
  CurrentPoint = Point(x, y);
  if (PressState == 9) {
    if (Mode == amCreate) {
      if (Current && Current == Unfinished.get()) {
        // Taken before the caption joins Shapes, so that undo removes it.
        TModelState before = CaptureAtPress();
        TModelShape& s = *Current;
        s.Caption = Text.substr(0, 50);
        // Measured in the caption's own font, taken at the press, whatever the component's font
        // is now. The box starts at the caption's own point: a pick press made meanwhile (with
        // the tool switched and back) has moved Start.
        const TPoint p0 = s.Points[0];
        CurrentPoint = Point(p0.X + RefTextWidth(s.Font, s.Caption), p0.Y + RefTextHeight(s.Font));
        s.Points.push_back(CurrentPoint);
        Select(s);
        // Ownership moves but the object stays where it is, so Current remains valid.
        Shapes.push_back(std::move(Unfinished));
        Commit(std::move(before));
      }
      RedrawAll();
    } else if (Mode == amResize || Mode == amMove) {
      if (Mode == amMove && Current) {
        TModelState before = CaptureAtPress();
        // Shifts the points alike: a drag from (100,50) to (90,65) adds (-10,15). A drag that ends
        // where it began adds no history entry.
        for (TPoint& p : Current->Points) {
          p.X += CurrentPoint.X - Start.X;
          p.Y += CurrentPoint.Y - Start.Y;
        }
        if (CurrentPoint != Start) Commit(std::move(before));
      }
      Mode = amSelect;
      RedrawAll();
    }
  }
  PressState = 0;
}

void TInteractionModel::SetShapeTool(TDrawTool tool) {
  Tool = tool;
  Mode = tool == SpText ? amCreate : amSelect;
}

void TInteractionModel::SetText(const std::string& text) {
  Text = text;
  RedrawAll();
}

void TInteractionModel::SetShadow(bool on) {
  Settings.ShadowOn = on;
  RedrawAll();
}

int TInteractionModel::SelectedIndex() const {
  int result = -1;
  for (std::size_t i = 0; i < Shapes.size(); ++i)
    if (Shapes[i]->Selected) result = int(i);
  return result;
}

int TInteractionModel::IndexOf(const TModelShape* shape) const {
  for (std::size_t i = 0; i < Shapes.size(); ++i)
    if (Shapes[i].get() == shape) return int(i);
  return -1;
}

TRect TInteractionModel::BoxOf(int index) const {
  return Box(*Shapes[std::size_t(index)]);
}

bool TInteractionModel::DeleteShape(int index) {
  if (index < 0 || index >= int(Shapes.size())) return false;
  TModelState before = Capture();
  // Both pointers are dropped before erase frees the caption they may point to.
  if (Shapes[std::size_t(index)].get() == Current) Current = nullptr;
  if (Shapes[std::size_t(index)].get() == PressCurrent)
    PressCurrent = nullptr, PressSelected = false;
  Shapes.erase(Shapes.begin() + index);
  Commit(std::move(before));
  RedrawAll();
  return true;
}

bool TInteractionModel::DeleteSelected() {
  const bool removed = DeleteShape(SelectedIndex());
  RedrawAll();
  return removed;
}

std::string TInteractionModel::GetSelectedText() const {
  const int i = SelectedIndex();
  return i < 0 ? std::string() : Shapes[std::size_t(i)]->Caption;
}

std::string TInteractionModel::GetShapeText(int index) const {
  if (index < 0 || index >= int(Shapes.size())) return {};
  return Shapes[std::size_t(index)]->Caption;
}

void TInteractionModel::FitBox(TModelShape& s) {
  const TPoint p0 = s.Points[0];
  s.Points[1] = Point(p0.X + RefTextWidth(s.Font, s.Caption), p0.Y + RefTextHeight(s.Font));
}

bool TInteractionModel::SetSelectedText(const std::string& text) {
  const int i = SelectedIndex();
  if (i < 0) return false;
  TModelShape& s = *Shapes[std::size_t(i)];
  TModelState before = Capture();
  s.Caption = text.substr(0, 50);
  FitBox(s);
  const TModelShape& was = before.Shapes[std::size_t(i)];
  // An unchanged text and box add no entry, yet the picture is repainted and the answer is true.
  if (was.Caption != s.Caption || was.Points != s.Points) Commit(std::move(before));
  RedrawAll();
  return true;
}

bool TInteractionModel::SetShapeText(int index, const std::string& text) {
  if (index < 0 || index >= int(Shapes.size())) return false;
  TModelShape& s = *Shapes[std::size_t(index)];
  TModelState before = Capture();
  s.Caption = text.substr(0, 50);
  // Measured in the caption's own font, so that its box fits the text it shows.
  FitBox(s);
  const TModelShape& was = before.Shapes[std::size_t(index)];
  if (was.Caption != s.Caption || was.Points != s.Points) Commit(std::move(before));
  RedrawAll();
  return true;
}

// Copies the captions by value and stores Current as an index, since Restore makes new objects and
// old pointers would dangle.
TModelState TInteractionModel::Capture() const {
  TModelState state;
  for (const auto& s : Shapes)
    state.Shapes.push_back(*s);
  state.Current = IndexOf(Current);
  return state;
}

// Only the selection goes back to the press; points and texts are those of now, so edits committed
// during the press stay out of this change.
TModelState TInteractionModel::CaptureAtPress() const {
  TModelState state = Capture();
  for (TModelShape& s : state.Shapes)
    s.Selected = false;
  state.Current = IndexOf(PressCurrent);
  if (state.Current >= 0) state.Shapes[std::size_t(state.Current)].Selected = PressSelected;
  return state;
}

void TInteractionModel::Commit(TModelState before) {
  // A new change discards what could be redone: with 5 entries and Done at 3, the last two go.
  History.resize(Done);
  History.push_back({std::move(before), Capture()});
  if (History.size() > 1000) {
    History.pop_front();
    Dropped = true;
  }
  Done = History.size();
  ++Notices;
}

// Replaces every caption object, so pointers taken earlier are invalid afterwards.
void TInteractionModel::Restore(const TModelState& state) {
  Shapes.clear();
  for (const TModelShape& s : state.Shapes)
    Shapes.push_back(std::make_unique<TModelShape>(s));
  Current = state.Current >= 0 ? Shapes[std::size_t(state.Current)].get() : nullptr;
  Unfinished.reset();
  PressCurrent = nullptr; // the press was ended first
}

// Drops an unfinished caption, clearing Current before the object is freed, and sets Mode back
// from Tool. It does not repaint; the callers see to that.
bool TInteractionModel::EndPress() {
  if (PressState != 9) return false;
  if (Current && Current == Unfinished.get()) Current = nullptr;
  Unfinished.reset();
  Mode = Tool == SpText ? amCreate : amSelect;
  PressState = 0;
  return true;
}

bool TInteractionModel::CancelPress() {
  if (!EndPress()) return false;
  // Cleared first and restored after, because both may be the same caption.
  if (Current) Current->Selected = false;
  Current = PressCurrent;
  if (Current) Current->Selected = PressSelected;
  RedrawAll();
  return true;
}

bool TInteractionModel::Undo() {
  if (!CanUndo()) return false;
  EndPress();
  // Done counts the applied entries: at 3, undo puts back the state before entry 2, and redo then
  // the state after it.
  Restore(History[--Done].Before);
  RedrawAll();
  ++Notices;
  return true;
}

bool TInteractionModel::Redo() {
  if (!CanRedo()) return false;
  EndPress();
  Restore(History[Done++].After);
  RedrawAll();
  ++Notices;
  return true;
}

bool TInteractionModel::MoveSelected(int dx, int dy) {
  if (!Current || !Current->Selected || Current == Unfinished.get()) return false;
  EndPress();
  TModelState before = Capture();
  // Every coordinate stays within +-2^30; the box keeps its size.
  constexpr long long limit = 1LL << 30;
  // Cuts the step at the limit: with hi = 2^30 - 5, a step of 20 becomes 5. A box already past the
  // limit does not move further that way.
  auto step = [&](long long d, long long lo, long long hi) {
    return d > 0 ? std::min(d, std::max(limit - hi, 0LL)) : std::max(d, std::min(-limit - lo, 0LL));
  };
  long long left = LLONG_MAX, right = LLONG_MIN, top = LLONG_MAX, bottom = LLONG_MIN;
  for (const TPoint& p : Current->Points) {
    left = std::min<long long>(left, p.X), right = std::max<long long>(right, p.X);
    top = std::min<long long>(top, p.Y), bottom = std::max<long long>(bottom, p.Y);
  }
  const long long ex = step(dx, left, right), ey = step(dy, top, bottom);
  for (TPoint& p : Current->Points)
    p = Point(int(p.X + ex), int(p.Y + ey));
  if (ex != 0 || ey != 0) Commit(std::move(before));
  RedrawAll();
  return true;
}

bool TInteractionModel::SetShapeFont(int index, const TFont& font) {
  if (index < 0 || index >= int(Shapes.size())) return false;
  TModelShape& s = *Shapes[std::size_t(index)];
  const TFont& f = s.Font;
  if (f.Name() == font.Name() && f.Height() == font.Height() && f.Color() == font.Color() &&
      f.Style() == font.Style() && f.Charset() == font.Charset())
    return false;
  TModelState before = Capture();
  s.Font = font;
  FitBox(s);
  Commit(std::move(before));
  RedrawAll();
  return true;
}

bool TInteractionModel::SelectStep(int step) {
  const int count = int(Shapes.size());
  if (count == 0) return false;
  const bool cancelled = EndPress();
  const int from = SelectedIndex();
  // Adding count keeps the remainder from going negative: with 3 captions, a step of -1 from index
  // 0 gives 2.
  const int to = from < 0 ? (step > 0 ? 0 : count - 1) : (from + step + count) % count;
  TModelShape* shape = Shapes[std::size_t(to)].get();
  if (Current && Current != shape) Deselect(*Current);
  Current = shape;
  // An ended press may have left outlines on the canvas, so it is repainted whole; otherwise
  // toggling the handles is enough.
  if (cancelled) {
    shape->Selected = true;
    RedrawAll();
  } else {
    Select(*shape);
  }
  return true;
}

bool TInteractionModel::PlaceAt(int x, int y) {
  EndPress();
  const TActionMode mode = Mode;
  // Borrows the mouse path, with Mode forced to placing for the two calls; the mode put back is
  // the one in force after EndPress.
  Mode = amCreate;
  MouseDown(mbLeft, x, y);
  MouseUp(x, y);
  Mode = mode;
  return true;
}

bool TInteractionModel::Edit(const std::string& text, bool keep) {
  const int index = SelectedIndex();
  if (index < 0) return false;
  EndPress();
  if (keep && text.substr(0, 50) != Shapes[std::size_t(index)]->Caption)
    SetShapeText(index, text);
  else
    RedrawAll();
  return true;
}
