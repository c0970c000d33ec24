#pragma once
#include <cstddef>
#include <string>

namespace Scribolant {

// An 8-bit string of at most N characters: a longer text assigned to it keeps its first N.
template <std::size_t N> class ShortString {
public:
  static constexpr std::size_t Capacity = N;
  ShortString() = default;
  ShortString(const std::string& text) : FText(text.substr(0, N)) {}
  ShortString(const char* text) : ShortString(std::string(text)) {}
  ShortString& operator=(const std::string& text) {
    FText.assign(text, 0, N);
    return *this;
  }
  ShortString& operator=(const char* text) { return *this = std::string(text); }
  operator const std::string&() const { return FText; }
  const std::string& str() const { return FText; }
  std::size_t size() const { return FText.size(); }
  bool empty() const { return FText.empty(); }
  friend bool operator==(const ShortString& a, const std::string& b) { return a.FText == b; }

private:
  std::string FText;
};

} // namespace Scribolant
