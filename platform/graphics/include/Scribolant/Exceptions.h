#pragma once
#include <stdexcept>
#include <string>

namespace Scribolant {

// The library's error: a message that the application's error report shows.
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class EInvalidOperation : public Exception {
public:
  using Exception::Exception;
};

class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};

} // namespace Scribolant
