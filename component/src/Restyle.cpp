// Restyling a caption: a new font for one caption, measured and recorded like a new text.
#include <Scribolant/Scribolant.h>

#include "CaptionBox.h"
#include "History.h"

bool TMyScribolant::SetShapeFont(int Index, const TFont* Value) {
  TMyShape* shape = GetShape(Index);
  if (!shape || !Value || *shape->Font == *Value) return false;
  const TFont before = *shape->Font;
  std::vector<TPoint> points = shape->Points;
  shape->Font->Assign(*Value);
  // Measured in the caption's own font, as a new text is.
  shape->Canvas->SetFont(shape->Font.get());
  Scribolant::Internal::FitBox(*shape);
  auto change =
      std::make_unique<Scribolant::Internal::TRestyleChange>(shape, before, std::move(points));
  change->Before = change->After = CurrentSelection();
  FHistory->Record(std::move(change));
  Repaint();
  NotifyChange();
  return true;
}

bool TMyScribolant::SetSelectedFont(const TFont* Value) {
  return SetShapeFont(SelectedIndex(), Value);
}

const TFont* TMyScribolant::GetShapeFont(int Index) const {
  const TMyShape* shape = GetShape(Index);
  return shape ? shape->Font.get() : nullptr;
}
