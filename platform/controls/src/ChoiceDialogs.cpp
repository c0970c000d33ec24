#include <Scribolant/ChoiceDialogs.h>

#include "DialogParent.h"
#include "QtBridge.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <algorithm>

using namespace Scribolant::Internal;

bool SelectColor(const std::string& caption, TColor& color) {
  QColorDialog dialog(ToQColor(color), DialogParent());
  dialog.setWindowTitle(ToQString(caption));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor chosen = dialog.selectedColor();
  if (!chosen.isValid()) return false;
  color = RGBColor(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

bool InputNumber(const std::string& caption, const std::string& prompt, int& value, int min,
                 int max) {
  QInputDialog dialog(DialogParent());
  dialog.setWindowTitle(ToQString(caption));
  dialog.setLabelText(ToQString(prompt));
  dialog.setInputMode(QInputDialog::IntInput);
  dialog.setIntRange(min, max);
  dialog.setIntValue(std::clamp(value, min, max));
  dialog.setOkButtonText("OK");
  dialog.setCancelButtonText("Cancel");
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.intValue();
  return true;
}
