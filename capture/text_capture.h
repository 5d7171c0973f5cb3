// The text screen written to files, so tests and people can read the page.
#pragma once

#include <string>

namespace capture {

// 25 lines of 80 characters, then 25 lines of 80 attributes as two-digit hex numbers
// separated by spaces.
bool WriteTextDump(const std::string& path);
// The text screen as a 720 x 400 RGB PNG.
bool WriteTextPng(const std::string& path);
// From now on the first wait for a key writes the dump to `path`.
void DumpTextScreenAtFirstKeyWait(const std::string& path);
// From now on each wait for a key writes DIR/text-000001.png, DIR/text-000002.png, ...
void CaptureTextScreensAtKeyWaits(const std::string& directory);
// Ends both.
void StopTextCaptures();

}  // namespace capture
