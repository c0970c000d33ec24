#pragma once
#include <string>
#include <vector>

// What reached the application's error report during a test: the test main installs a reporter
// that records each message here instead of showing a message box.
std::vector<std::string>& ReportedErrors();
