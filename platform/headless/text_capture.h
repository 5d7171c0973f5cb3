// The text screen written to files, so tests and people can read the page.
#pragma once

#include <string>

namespace platform {

// 25 lines of 80 characters, then 25 lines of 80 attributes as two-digit hex numbers
// separated by spaces.
bool WriteTextDump(const std::string& path);
// The text screen as a 720 x 400 RGB PNG.
bool WriteTextPng(const std::string& path);

}  // namespace platform
