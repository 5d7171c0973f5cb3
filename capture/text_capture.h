// The text screen written to files, so tests and people can read the page.
#pragma once

#include <memory>
#include <string>

#include "pc/hooks.h"

namespace capture {

// 25 lines of 80 characters, then 25 lines of 80 attributes as two-digit hex numbers
// separated by spaces. False, with `error` saying why, when it could not be written whole; then
// nothing is left at `path`.
bool WriteTextDump(const std::string& path, const pc::TextScreenState& screen, std::string& error);
// The text screen as a 720 x 400 RGB PNG.
bool WriteTextPng(const std::string& path, const pc::TextScreenState& screen);

// --text-dump: the text screen at the first wait for a key, written to a file.
class TextDump {
 public:
  TextDump(pc::MachineHooks& hooks, const std::string& path);

 private:
  void Write(const pc::ScreenView& screen);

  std::string path_;
  bool dumped_ = false;
  pc::ScopedListener<pc::ScreenHook> key_wait_listener_;
};

}  // namespace capture
