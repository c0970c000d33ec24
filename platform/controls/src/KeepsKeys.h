#pragma once
// A widget with this property set keeps its keys from the window's key preview.

namespace Scribolant::Internal {
inline constexpr char KeepsKeysProperty[] = "scribolantKeepsKeys";
} // namespace Scribolant::Internal
