#include <Scribolant/Scribolant.h>

#include "CaptionBox.h"
#include "DrawnPicture.h"
#include "History.h"

#include <algorithm>

using Scribolant::ClampToInt;
using Scribolant::Internal::FitBox;
using Scribolant::Internal::TCaptions;
using Scribolant::Internal::TSelection;

TMyScribolant::TMyScribolant(TComponent* Owner)
    : TComponent(Owner), Snapshot(std::make_unique<TBitmap>()), FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()), FHistory(std::make_unique<Scribolant::Internal::THistory>()),
      FAlive(std::make_shared<bool>(true)),
      FDrawn(std::make_unique<Scribolant::Internal::TDrawnPicture>()) {}

TMyScribolant::~TMyScribolant() {
  // A hook that called a host's handler in which the component is destroyed looks at this on
  // its return, and touches nothing more.
  *FAlive = false;
  FEditor.reset(); // without a word to this component
  FEdited = nullptr;
  ForgetAccessibleView();
  // The image must never call a destroyed component.
  if (FAComponent) Unhook(FAComponent);
  FPen.reset();
  FFont.reset();
  Snapshot.reset();
  // The objects go with the component; nothing else refers to them.
  CurrentShape = nullptr;
  FUnfinished.reset();
  Shapes.clear();
  FHistory->Clear();
}

// Published properties ---------------------------------------------------------------------------

void TMyScribolant::SetFont(const TFont* Value) {
  if (Value) FFont->Assign(*Value);
}

void TMyScribolant::SetLabelXY(TLabel* Value) {
  if (Value == FLabelXY) return;
  FLabelXY = Value;
  if (Value) FreeNotification(Value);
}

void TMyScribolant::SetShapeTool(TDrawTool Value) {
  FShapeTool = Value;
  ActionMode = Value == SpText ? amCreate : amSelect;
}

void TMyScribolant::SetColorOfShadow(TColor Value) {
  FColorOfShadow = Value;
  ShadowColor = Value;
}

void TMyScribolant::SetColorOfHot(TColor Value) {
  FColorOfHot = Value;
  HotColor = Value;
}

void TMyScribolant::SetPen(const TPen* Value) {
  if (Value) FPen->Assign(*Value);
}

void TMyScribolant::SetShadow(bool Value) {
  FShadow = Value;
  ShadowOn = Value;
  RedrawAll();
}

void TMyScribolant::SetText(const std::string& Value) {
  FText = Value;
  Repaint();
}

// Attachment -------------------------------------------------------------------------------------

void TMyScribolant::Hook(TImage* Image) {
  OldMouseDown = Image->OnMouseDown();
  Image->SetOnMouseDown(TMouseEvent(this, &TMyScribolant::ImageMouseDown));
  OldMouseUp = Image->OnMouseUp();
  Image->SetOnMouseUp(TMouseEvent(this, &TMyScribolant::ImageMouseUp));
  OldMouseMove = Image->OnMouseMove();
  Image->SetOnMouseMove(TMouseMoveEvent(this, &TMyScribolant::ImageMouseMove));
}

namespace {
// Several components may hook one image: each hook is put in front of the handler it found and
// keeps that one as its saved handler, so the image's handler begins a chain of hooks that ends at
// the image's own handler. Takes `self` out of the chain that begins at `front`: if its hook is
// the front, the image gets its saved handler back; if the hook sits behind another component's,
// that component's saved handler (the one bound to `self`) becomes `self`'s saved handler. A
// component found nowhere in the chain (the host put another handler in front) gives the image
// its saved handler back too.
template <class Event, class Hook, class SetFront>
void Unlink(TMyScribolant& self, Hook hook, Event TMyScribolant::*saved, const Event& front,
            SetFront setFront) {
  std::vector<const TMyScribolant*> seen; // a chain with a loop is the host's making: stop there
  for (TMyScribolant* c = front.Target(hook); c && c != &self; c = (c->*saved).Target(hook)) {
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) break;
    seen.push_back(c);
    if ((c->*saved).Target(hook) == &self) {
      c->*saved = self.*saved;
      return;
    }
  }
  setFront(self.*saved);
}
} // namespace

void TMyScribolant::Unhook(TImage* Image) {
  Unlink(*this, &TMyScribolant::ImageMouseDown, &TMyScribolant::OldMouseDown, Image->OnMouseDown(),
         [Image](const TMouseEvent& e) { Image->SetOnMouseDown(e); });
  Unlink(*this, &TMyScribolant::ImageMouseUp, &TMyScribolant::OldMouseUp, Image->OnMouseUp(),
         [Image](const TMouseEvent& e) { Image->SetOnMouseUp(e); });
  Unlink(*this, &TMyScribolant::ImageMouseMove, &TMyScribolant::OldMouseMove, Image->OnMouseMove(),
         [Image](const TMouseMoveEvent& e) { Image->SetOnMouseMove(e); });
}

void TMyScribolant::SetAComponent(TImage* Value) {
  ++FHookings;
  EndEdit(true);
  ForgetAccessibleView();
  if (FAComponent) Unhook(FAComponent);
  FAComponent = Value;
  FAttachError.clear();
  if (!Value) return;
  Hook(Value);
  try {
    ImageCanvas = Value->Canvas();
    // Width and height in one step: a bitmap does not keep a width while its height is 0.
    Snapshot->SetSize(Value->Width(), Value->Height());
    const TRect all = Rect(0, 0, Value->Width(), Value->Height());
    Snapshot->Canvas()->CopyRect(all, ImageCanvas, all);
  } catch (...) {
    // A picture that cannot be drawn on leaves the component detached; the caller hears nothing
    // but can ask AttachError why.
    try {
      throw;
    } catch (const std::exception& e) {
      FAttachError = e.what();
    } catch (...) {
      FAttachError = "The picture could not be attached";
    }
    FAComponent = nullptr;
    Unhook(Value);
    return;
  }
  FreeNotification(FAComponent);
  UpdateAccessibleView();
}

void TMyScribolant::Notification(TComponent* Component, TOperation Operation) {
  TComponent::Notification(Component, Operation);
  if (Operation != opRemove) return;
  if (Component == FLabelXY) FLabelXY = nullptr;
  // The canvas the image handed out stays valid, bound to no surface: from now on the component
  // and its objects draw nowhere with it.
  if (Component == FAComponent) SetAComponent(nullptr);
}

// Repaint and the object list --------------------------------------------------------------------

void TMyScribolant::RedrawAll() {
  Repaint(false);
}

// A repaint finds out first what the picture shows since the last one (Scribolant's
// TDrawnPicture): with nothing changed it has nothing to do; where only some captions changed
// (or something else was drawn on the picture) it repaints just their rectangles, each one as the
// whole repaint would: the snapshot copied back there, then every caption that reaches into it,
// in the same order, drawn within it. The host's RedrawAll repaints everything or nothing.
void TMyScribolant::Repaint(bool Some) {
  using Scribolant::Internal::TRepaint;
  const TRect all = Rect(0, 0, Snapshot->Width(), Snapshot->Height());
  TRepaint plan = FDrawn->Plan(Shapes, FEdited, ImageCanvas, Snapshot->Canvas(), all);
  if (plan == TRepaint::Some && !Some) plan = TRepaint::Everything;
  if (plan == TRepaint::Everything) {
    if (ImageCanvas) ImageCanvas->CopyRect(all, Snapshot->Canvas(), all);
    // The last first. With many captions their objects are far apart in memory: each is asked
    // for a few draws ahead (the object, then what it points to), so that its misses overlap the
    // draws before it.
    constexpr std::size_t Ahead = 4;
    std::size_t k = Shapes.size();
    DrawInOrder([&]() -> TMyShape* {
      if (k == 0) return nullptr;
      --k;
      if (k >= 2 * Ahead) { // the object's first three cache lines
        const char* object = reinterpret_cast<const char*>(Shapes[k - 2 * Ahead].get());
        __builtin_prefetch(object);
        __builtin_prefetch(object + 64);
        __builtin_prefetch(object + 128);
      }
      if (k >= Ahead) Shapes[k - Ahead]->PrefetchDrawing();
      return Shapes[k].get();
    });
  } else if (plan == TRepaint::Some) {
    std::vector<int> meeting;
    try {
      for (const TRect& r : FDrawn->Damage()) {
        ImageCanvas->CopyRect(r, Snapshot->Canvas(), r);
        ImageCanvas->SetClipRect(r);
        FDrawn->Meeting(r, meeting);
        auto i = meeting.begin();
        DrawInOrder([&]() -> TMyShape* {
          if (i == meeting.end()) return nullptr;
          // The captions met lie apart on the heap: ask ahead for those drawn next, each a step
          // further along (the object, then what it points to), as the plan's walk does.
          if (meeting.end() - i > 8) __builtin_prefetch(Shapes[std::size_t(i[8])].get());
          if (meeting.end() - i > 4) {
            const TMyShape& ahead = *Shapes[std::size_t(i[4])];
            __builtin_prefetch(ahead.Points.data());
            __builtin_prefetch(ahead.Font.get());
            __builtin_prefetch(ahead.Caption.str().data());
          }
          return Shapes[std::size_t(*i++)].get();
        });
        ImageCanvas->NoClip();
      }
    } catch (...) {
      ImageCanvas->NoClip();
      throw;
    }
  }
  if (plan != TRepaint::Everything) {
    // The canvas as the last drawing of a whole repaint leaves it: set up by the lowest caption
    // drawn, then by the handles of the lowest selected one.
    if (TMyShape* top = FDrawn->Top()) top->UseTextPen();
    if (TMyShape* selected = FDrawn->TopSelected()) selected->UseHandlePen();
  }
  FDrawn->Drew(ImageCanvas, Snapshot->Canvas());
  UpdateAccessibleView();
}

// Draws the captions in the order given, all but the one being edited, and then the handles of
// the selected ones over all of them, so that drawing the handles again restores every pixel.
template <class TNext> void TMyScribolant::DrawInOrder(TNext Next) {
  std::vector<TMyShape*> selected;
  while (TMyShape* shape = Next()) {
    if (shape == FEdited) continue; // the editor shows it
    if (!shape->Selected) {
      shape->Draw();
      continue;
    }
    selected.push_back(shape);
    shape->Selected = false;
    try {
      shape->Draw();
    } catch (...) {
      shape->Selected = true;
      throw;
    }
    shape->Selected = true;
  }
  for (TMyShape* shape : selected)
    shape->DrawHandles();
}

void TMyScribolant::ForgetDrawn() {
  FDrawn->Forget();
}

int TMyScribolant::SelectedIndex() const {
  int result = -1;
  for (int i = 0; i < ShapeCount(); ++i)
    if (Shapes[std::size_t(i)]->Selected) result = i;
  return result;
}

void TMyScribolant::AppendShape(std::unique_ptr<TMyShape> Shape) {
  if (!Shape) return;
  AppendRecorded(std::move(Shape), CurrentSelection());
  NotifyChange();
}

void TMyScribolant::DropUnfinishedIfUnused() {
  if (FUnfinished && FUnfinished.get() != CurrentShape) FUnfinished.reset();
}

// Hooks ------------------------------------------------------------------------------------------

namespace {
// Calls the image's own handler, if it had one, through a copy (it may reassign the hooks while
// it runs). An error it raises is dropped.
template <class Event, class... Args> void CallSaved(const Event& saved, Args... args) {
  const Event handler = saved;
  if (!handler) return;
  try {
    handler(args...);
  } catch (...) {
  }
}
} // namespace

// Each hook takes a watch before the component's own logic, which may call the host's OnChange:
// a handler that destroyed the component, or changed its attachment (detached it, attached it
// again or elsewhere, destroyed the image), ends the event there, since the saved handler may
// belong to what is gone.
struct TMyScribolant::THookWatch {
  explicit THookWatch(const TMyScribolant& c)
      : Alive(c.FAlive), Hookings(&c.FHookings), Then(c.FHookings) {}
  bool StillHooked() const { return *Alive && *Hookings == Then; }

  std::shared_ptr<const bool> Alive;
  const std::uint64_t* Hookings; // read only while the component is alive
  std::uint64_t Then;
};

void TMyScribolant::ImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                   int Y) {
  const THookWatch watch(*this);
  HandleMouseDown(Button, Shift, X, Y);
  if (!watch.StillHooked()) return;
  NoteEditPress(Button, Shift, X, Y);
  UpdateAccessibleView(); // the press may have picked another caption
  CallSaved(OldMouseDown, Sender, Button, Shift, X, Y);
}

void TMyScribolant::ImageMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  const THookWatch watch(*this);
  HandleMouseMove(Shift, X, Y);
  if (watch.StillHooked()) CallSaved(OldMouseMove, Sender, Shift, X, Y);
}

void TMyScribolant::ImageMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y) {
  const THookWatch watch(*this);
  HandleMouseUp(Button, Shift, X, Y);
  if (!watch.StillHooked()) return;
  EditAfterRelease(X, Y);
  CallSaved(OldMouseUp, Sender, Button, Shift, X, Y);
}

// Press, drag and release ------------------------------------------------------------------------

void TMyScribolant::HandleMouseDown(TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  EndEdit(true);
  if (PressState != 9 && (ActionMode == amCreate || ActionMode == amSelect)) {
    const TSelection before = CurrentSelection();
    FPressCurrent = before.Current;
    FPressSelected = before.Selected;
  }
  StartPoint = Point(X, Y);
  CurrentPoint = StartPoint;
  if (ActionMode == amCreate) {
    if (CurrentShape) CurrentShape->Deselect();
    auto shape = std::make_unique<TMyText>();
    shape->AddPoint(StartPoint);
    if (ImageCanvas) shape->Canvas = ImageCanvas;
    shape->Pen->Assign(*FPen);
    shape->Font->Assign(*FFont);
    CurrentShape = shape.get();
    FUnfinished = std::move(shape); // an earlier unfinished object is dropped here
    CurrentPoint = StartPoint;
    PressState = 9;
    return;
  }
  if (ActionMode != amSelect) return;

  PressState = 9;
  if (CurrentShape && CurrentShape->Selected && CurrentShape->HandleAt(StartPoint) >= 0) {
    ActionMode = amResize;
    return;
  }
  TMyShape* hit = nullptr;
  for (int i = ShapeCount() - 1; i >= 0; --i)
    if (Shapes[std::size_t(i)]->HitTest(StartPoint)) {
      hit = Shapes[std::size_t(i)].get();
      break;
    }
  if (!hit) return;
  ActionMode = amMove;
  hit->Select();
  if (hit != CurrentShape) {
    if (CurrentShape) CurrentShape->Deselect();
    CurrentShape = hit;
    DropUnfinishedIfUnused();
  }
}

void TMyScribolant::HandleMouseMove(TShiftState, int X, int Y) {
  ShowPosition(X, Y);
  if (PressState != 9) return;
  void (TMyShape::*outline)(TPoint, TPoint) = nullptr;
  switch (ActionMode) {
  case amCreate:
    outline = &TMyShape::DrawCreateOutline;
    break;
  case amMove:
    outline = &TMyShape::DrawMoveOutline;
    break;
  case amResize:
    outline = &TMyShape::DrawResizeOutline;
    break;
  default:
    return;
  }
  // No object (deleted during its drag), or a press that began as a pick and was switched to the
  // text tool: nothing to outline.
  TMyShape* shape = CurrentShape;
  if (ActionMode == amCreate && shape != FUnfinished.get()) shape = nullptr;
  if (shape) (shape->*outline)(StartPoint, CurrentPoint);
  CurrentPoint = Point(X, Y);
  if (shape) (shape->*outline)(StartPoint, CurrentPoint);
}

void TMyScribolant::PlaceCurrentShape() {
  TMyShape* shape = CurrentShape;
  shape->Caption = FText;
  // Measured in the caption's own font, the copy it took at the press, in which it is drawn: the
  // component's font may have changed while the button was held.
  shape->Canvas->SetFont(shape->Font.get());
  // Measured from the object's own first point, which is the press point of this press.
  const TPoint first = shape->GetPoint(0);
  CurrentPoint.Y = ClampToInt(0LL + first.Y + shape->Canvas->TextHeight(shape->Caption));
  CurrentPoint.X = ClampToInt(0LL + first.X + shape->Canvas->TextWidth(shape->Caption));
  shape->AddPoint(CurrentPoint);
  shape->Select();
  AppendRecorded(std::move(FUnfinished), TSelection{FPressCurrent, FPressSelected});
  Repaint();
}

void TMyScribolant::HandleMouseUp(TMouseButton, TShiftState, int X, int Y) {
  CurrentPoint = Point(X, Y);
  const std::uint64_t recorded = FHistory->Recorded();
  if (PressState == 9) {
    switch (ActionMode) {
    case amCreate:
      if (CurrentShape && CurrentShape == FUnfinished.get()) {
        PlaceCurrentShape();
      } else {
        // The press began as a pick and was switched to the text tool: an object already placed
        // never enters the list again. The repaint clears the outlines of the drag.
        Repaint();
      }
      break;
    case amResize:
    case amMove: {
      const bool move = ActionMode == amMove;
      ActionMode = amSelect;
      if (CurrentShape) {
        std::vector<TPoint> before = CurrentShape->Points;
        if (move)
          CurrentShape->EndMove(StartPoint, CurrentPoint);
        else
          CurrentShape->EndResize(StartPoint, CurrentPoint);
        RecordMove(CurrentShape, std::move(before), {FPressCurrent, FPressSelected});
      }
      Repaint();
      break;
    }
    default:
      break;
    }
  }
  PressState = 0;
  if (FHistory->Recorded() != recorded) NotifyChange();
}

void TMyScribolant::ShowPosition(int X, int Y) {
  if (!FLabelXY) return;
  // Appended piece by piece: GCC 12 at -O3 warns falsely about "(" + std::string.
  std::string text = "(";
  text += std::to_string(X);
  text += ',';
  text += std::to_string(Y);
  text += ')';
  FLabelXY->SetCaption(text);
}

// Caption operations -----------------------------------------------------------------------------

bool TMyScribolant::DeleteShape(int Index) {
  if (Index < 0 || Index >= ShapeCount()) return false;
  const TSelection before = CurrentSelection();
  std::unique_ptr<TMyShape> removed = std::move(Shapes[std::size_t(Index)]);
  if (removed.get() == CurrentShape) CurrentShape = nullptr;
  if (removed.get() == FPressCurrent) FPressCurrent = nullptr, FPressSelected = false;
  Shapes.erase(Shapes.begin() + Index);
  // The history keeps the caption, so that an undo brings back the object itself.
  auto change =
      std::make_unique<Scribolant::Internal::TDeleteChange>(std::move(removed), std::size_t(Index));
  change->Before = before;
  change->After = CurrentSelection();
  FHistory->Record(std::move(change));
  Repaint();
  NotifyChange();
  return true;
}

bool TMyScribolant::DeleteSelected() {
  // A removal has repainted and told the host, whose handler may have destroyed the component:
  // nothing is left to do. Without one, the picture is repainted all the same.
  if (DeleteShape(SelectedIndex())) return true;
  Repaint();
  return false;
}

std::string TMyScribolant::GetSelectedText() const {
  const int i = SelectedIndex();
  return i >= 0 ? Shapes[std::size_t(i)]->Caption.str() : std::string();
}

bool TMyScribolant::SetSelectedText(const std::string& S) {
  return SetShapeText(SelectedIndex(), S);
}

std::string TMyScribolant::GetShapeText(int Index) const {
  if (Index < 0 || Index >= ShapeCount()) return std::string();
  return Shapes[std::size_t(Index)]->Caption.str();
}

bool TMyScribolant::SetShapeText(int Index, const std::string& S) {
  if (Index < 0 || Index >= ShapeCount()) return false;
  TMyShape& shape = *Shapes[std::size_t(Index)];
  auto before = Scribolant::Internal::TextStateOf(shape);
  shape.Caption = S;
  // Measured in the caption's own font, so that its box fits the text it shows.
  shape.Canvas->SetFont(shape.Font.get());
  FitBox(shape);
  const bool changed = RecordText(shape, std::move(before));
  Repaint();
  if (changed) NotifyChange();
  return true;
}

// History ----------------------------------------------------------------------------------------

TSelection TMyScribolant::CurrentSelection() const {
  // An object that a placing press is still making is not in the list: nothing to come back to.
  if (!CurrentShape || CurrentShape == FUnfinished.get()) return {};
  return {CurrentShape, CurrentShape->Selected};
}

void TMyScribolant::AppendRecorded(std::unique_ptr<TMyShape> Shape, const TSelection& Before) {
  TMyShape* shape = Shape.get();
  auto change = std::make_unique<Scribolant::Internal::TPlaceChange>(shape);
  Shapes.push_back(std::move(Shape));
  change->Before = Before;
  change->After = CurrentSelection();
  FHistory->Record(std::move(change));
}

void TMyScribolant::RecordMove(TMyShape* Shape, std::vector<TPoint> Before,
                               const TSelection& Selection) {
  auto change = Scribolant::Internal::MoveChangeOf(Shape, std::move(Before));
  if (!change) return;
  change->Before = Selection;
  change->After = CurrentSelection();
  FHistory->Record(std::move(change));
}

bool TMyScribolant::RecordText(TMyShape& Shape, Scribolant::Internal::TTextState Before) {
  auto after = Scribolant::Internal::TextStateOf(Shape);
  if (after == Before) return false;
  auto change = std::make_unique<Scribolant::Internal::TRetextChange>(&Shape, std::move(Before),
                                                                      std::move(after));
  change->Before = change->After = CurrentSelection();
  FHistory->Record(std::move(change));
  return true;
}

void TMyScribolant::NotifyChange() {
  if (const TNotifyEvent handler = FOnChange) handler(this);
}

bool TMyScribolant::CanUndo() const {
  return FHistory->CanUndo();
}

bool TMyScribolant::CanRedo() const {
  return FHistory->CanRedo();
}

bool TMyScribolant::Undo() {
  return StepHistory(false);
}

bool TMyScribolant::Redo() {
  return StepHistory(true);
}

// An undo, or a redo going forward: a press in progress is cancelled first, then the change is
// taken back or made again, and the picture repainted.
bool TMyScribolant::StepHistory(bool Forward) {
  if (!(Forward ? FHistory->CanRedo() : FHistory->CanUndo())) return false;
  EndEdit(false);
  EndPress();
  TCaptions captions{Shapes, CurrentShape};
  if (Forward)
    FHistory->Redo(captions);
  else
    FHistory->Undo(captions);
  DropUnfinishedIfUnused();
  Repaint();
  NotifyChange();
  return true;
}

bool TMyScribolant::EndPress() {
  if (PressState != 9) return false;
  FEditAtRelease = false;
  if (CurrentShape && CurrentShape == FUnfinished.get()) CurrentShape = nullptr;
  FUnfinished.reset();
  ActionMode = FShapeTool == SpText ? amCreate : amSelect;
  PressState = 0;
  return true;
}

bool TMyScribolant::CancelPress() {
  if (!EndPress()) return false;
  // As if the press had never been made: its selection comes back.
  if (CurrentShape) CurrentShape->Selected = false;
  CurrentShape = FPressCurrent;
  if (CurrentShape) CurrentShape->Selected = FPressSelected;
  Repaint();
  return true;
}

namespace {
// How far a step of D may go along one axis for points spanning Low to High, so that every point
// stays within the coordinate range; never against the step's direction.
int StepWithin(long long D, long long Low, long long High) {
  const long long limit = TMyScribolant::CoordinateLimit;
  if (D > 0) return int(std::min(D, std::max(limit - High, 0LL)));
  return int(std::max(D, std::min(-limit - Low, 0LL)));
}
} // namespace

bool TMyScribolant::MoveSelected(int DX, int DY) {
  EndEdit(true);
  TMyShape* shape = CurrentShape;
  if (!shape || !shape->Selected || shape == FUnfinished.get()) return false;
  EndPress();
  std::vector<TPoint> before = shape->Points;
  if (!before.empty()) {
    long long left = before[0].X, right = left, top = before[0].Y, bottom = top;
    for (const TPoint& p : before) {
      left = std::min<long long>(left, p.X), right = std::max<long long>(right, p.X);
      top = std::min<long long>(top, p.Y), bottom = std::max<long long>(bottom, p.Y);
    }
    const int dx = StepWithin(DX, left, right), dy = StepWithin(DY, top, bottom);
    for (TPoint& p : shape->Points)
      p = Point(p.X + dx, p.Y + dy);
  }
  const std::uint64_t recorded = FHistory->Recorded();
  RecordMove(shape, std::move(before), CurrentSelection());
  Repaint();
  if (FHistory->Recorded() != recorded) NotifyChange();
  return true;
}
