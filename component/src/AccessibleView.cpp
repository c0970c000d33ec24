// The captions as assistive technology sees them: one accessible child of the image per caption,
// named by its text, with its box and its selection. Told only while something listens.
#include <Scribolant/ImageAccessibility.h>
#include <Scribolant/Scribolant.h>

void TMyScribolant::UpdateAccessibleView() {
  if (!FAComponent || !Scribolant::AccessibilityActive()) return;
  std::vector<TAccessibleItem> items;
  items.reserve(Shapes.size());
  for (const auto& shape : Shapes)
    items.push_back({reinterpret_cast<std::uintptr_t>(shape.get()), shape->Caption.str(),
                     shape->RectOf(shape->GetPoint(0), shape->GetPoint(1)), shape->Selected});
  Scribolant::SetAccessibleItems(*FAComponent, items);
}

void TMyScribolant::ForgetAccessibleView() {
  if (FAComponent) Scribolant::SetAccessibleItems(*FAComponent, {});
}
