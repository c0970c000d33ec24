#pragma once
#include <Scribolant/Color.h>

#include <string>

// The toolkit's colour chooser, modal, starting at `color`: OK answers true with the chosen
// colour in `color`; Cancel, Esc and the close box answer false and leave it.
bool SelectColor(const std::string& caption, TColor& color);

// A modal box that asks for a whole number from `min` to `max`, starting at `value`: OK answers
// true with the number in `value`; Cancel, Esc and the close box answer false and leave it.
bool InputNumber(const std::string& caption, const std::string& prompt, int& value, int min,
                 int max);
