#pragma once
// How the image control and the accessible view of its items meet; platform side.

class QAccessibleEvent;

namespace Scribolant::Internal {

// Set on the image control's widget, which the accessibility factory looks for.
inline constexpr char ImageWidgetProperty[] = "scribolantImage";

// Makes every image control's widget answer assistive technology with its items (once).
void InstallImageAccessibility();

// A listener that hears the items' events besides the platform's, and makes them told even
// where the platform has no accessibility (tests, offscreen); none to stop.
using TAccessibilityListener = void (*)(QAccessibleEvent* event);
void SetAccessibilityListener(TAccessibilityListener listener);

} // namespace Scribolant::Internal
