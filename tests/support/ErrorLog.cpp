/*
 * Keeps one process-wide list, created on the first call.
 */
#include "ErrorLog.h"

std::vector<std::string>& ReportedErrors() {
  static std::vector<std::string> errors;
  return errors;
}
