/*
 * Narrows toolkit text to Latin-1 by whole code points, so a surrogate pair gives one byte.
 */
#include "QtBridge.h"

namespace Scribolant::Internal {

std::string FromQString(const QString& text) {
  std::string result;
  result.reserve(std::size_t(text.size()));
  for (char32_t c : text.toUcs4())
    result.push_back(c <= 0xFF ? char(c) : '?');
  return result;
}

} // namespace Scribolant::Internal
