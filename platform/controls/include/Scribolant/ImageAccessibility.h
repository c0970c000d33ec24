#pragma once
// What is drawn on an image control's picture, told to assistive technology (screen readers):
// each item becomes an accessible child of the image, a static text with its name, its box on the
// screen and whether it is selected (the selected item has the focus while no other control of
// its window has it).
#include <Scribolant/Geometry.h>

#include <cstdint>
#include <string>
#include <vector>

class TImage;

struct TAccessibleItem {
  std::uintptr_t Id = 0; // the same item keeps its id from one call to the next
  std::string Name;
  TRect Bounds; // in the image's client pixels
  bool Selected = false;
};

namespace Scribolant {

// Whether assistive technology is listening; while it is not, nothing need be told.
bool AccessibilityActive();

// Replaces the items the image exposes (none at first), in their order. Compared with those of the
// last call, an item that is new is announced as created, one that is gone as destroyed, a new
// name, a new box and a change of selection as such; the item that becomes selected gets the
// focus.
void SetAccessibleItems(TImage& image, const std::vector<TAccessibleItem>& items);

} // namespace Scribolant
