#pragma once
#include <Scribolant/Font.h>

#include <string>

// A font as the window layouts give it: name, height in pixels (negative: without internal
// leading), style, in the window text colour.
inline TFont DemoFont(const std::string& name, int height, TFontStyles style = {},
                      TFontCharset charset = DEFAULT_CHARSET) {
  TFont font;
  font.SetName(name);
  font.SetHeight(height);
  font.SetStyle(style);
  font.SetColor(clWindowText);
  font.SetCharset(charset);
  return font;
}
