#pragma once
#include <string>

// Shows the text in a modal message box with one OK button, titled with the program's name, and
// returns when it is dismissed.
void ShowMessage(const std::string& text);

// A modal box that asks for one line of text: the caption, the prompt, and an edit box holding
// `initial` all selected, at most 255 characters. OK (or Enter) answers the edited text; Cancel,
// Esc and the close box answer `initial`.
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& initial);

namespace Scribolant {
// The longest text that InputBox takes.
constexpr int InputBoxMaxLength = 255;
} // namespace Scribolant
