// The text screen written to files, so tests and people can read the page.
#pragma once

#include <cstdint>
#include <string>

namespace capture {

// 25 lines of 80 characters, then 25 lines of 80 attributes as two-digit hex numbers
// separated by spaces. False, with `error` saying why, when it could not be written whole; then
// nothing is left at `path`.
bool WriteTextDump(const std::string& path, std::string& error);
// The text screen as a 720 x 400 RGB PNG.
bool WriteTextPng(const std::string& path);
// From now on the first wait for a key writes the dump to `path`.
void DumpTextScreenAtFirstKeyWait(const std::string& path);
// From now on each wait for a key writes DIR/text-000001.png, DIR/text-000002.png, ...
void CaptureTextScreensAtKeyWaits(const std::string& directory);
// How many text screens the directory has been given.
uint32_t TextScreensCaptured();
// Ends both.
void StopTextCaptures();

}  // namespace capture
