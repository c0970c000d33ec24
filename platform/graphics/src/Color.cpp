/*
 * Turns a colour value that may stand for a system colour into a plain one, with red in the low
 * byte, then green, then blue. A plain value only loses its top byte; a system colour is looked up
 * in a table and read from the application's palette, or from the table's fallback when there is
 * no GUI application. The palette is read anew on each call, so the next result follows a palette
 * change.
 */
#include <Scribolant/Color.h>

#include <QGuiApplication>
#include <QPalette>

namespace {
struct SystemColor {
  TColor color;
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  // Packed like the result, blue highest: 0xFF9933 is red 0x33, green 0x99, blue 0xFF.
  TColor fallback;
};

constexpr SystemColor SystemColors[] = {
    {clScrollBar, QPalette::Active, QPalette::Button, 0xC8C8C8},
    {clBackground, QPalette::Active, QPalette::Window, 0x000000},
    {clActiveCaption, QPalette::Active, QPalette::Highlight, 0xD1B499},
    {clInactiveCaption, QPalette::Inactive, QPalette::Highlight, 0xDBCDBF},
    {clMenu, QPalette::Active, QPalette::Window, 0xF0F0F0},
    {clWindow, QPalette::Active, QPalette::Base, 0xFFFFFF},
    {clWindowFrame, QPalette::Active, QPalette::Shadow, 0x646464},
    {clMenuText, QPalette::Active, QPalette::WindowText, 0x000000},
    {clWindowText, QPalette::Active, QPalette::WindowText, 0x000000},
    {clCaptionText, QPalette::Active, QPalette::HighlightedText, 0x000000},
    {clActiveBorder, QPalette::Active, QPalette::Mid, 0xB4B4B4},
    {clInactiveBorder, QPalette::Inactive, QPalette::Mid, 0xFCF7F4},
    {clAppWorkSpace, QPalette::Active, QPalette::Dark, 0xABABAB},
    {clHighlight, QPalette::Active, QPalette::Highlight, 0xFF9933},
    {clHighlightText, QPalette::Active, QPalette::HighlightedText, 0xFFFFFF},
    {clBtnFace, QPalette::Active, QPalette::Button, 0xF0F0F0},
    {clBtnShadow, QPalette::Active, QPalette::Dark, 0xA0A0A0},
    {clGrayText, QPalette::Disabled, QPalette::WindowText, 0x6D6D6D},
    {clBtnText, QPalette::Active, QPalette::ButtonText, 0x000000},
    {clInactiveCaptionText, QPalette::Inactive, QPalette::HighlightedText, 0x000000},
    {clBtnHighlight, QPalette::Active, QPalette::Light, 0xFFFFFF},
    {cl3DDkShadow, QPalette::Active, QPalette::Shadow, 0x696969},
    {cl3DLight, QPalette::Active, QPalette::Midlight, 0xE3E3E3},
    {clInfoText, QPalette::Active, QPalette::ToolTipText, 0x000000},
    {clInfoBk, QPalette::Active, QPalette::ToolTipBase, 0xE1FFFF},
};
} // namespace

TColor ColorToRGB(TColor color) {
  if ((color & clSystemColor) != clSystemColor) return color & 0x00FFFFFF;
  for (const auto& s : SystemColors) {
    if (s.color != color) continue;
    // The cast gives null both when no application exists and when it is a plain QCoreApplication,
    // which has no palette.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return s.fallback;
    const QColor c = QGuiApplication::palette().color(s.group, s.role);
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
  }
  // A system colour without a row in the table ends as its own low 24 bits.
  return color & 0x00FFFFFF;
}
