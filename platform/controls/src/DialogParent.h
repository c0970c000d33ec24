#pragma once
// The window a dialog opens over: the modal dialog in front, else the active window.
#include <QApplication>
#include <QWidget>

namespace Scribolant::Internal {
inline QWidget* DialogParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}
} // namespace Scribolant::Internal
