// --frame-digests: one line per completed frame, "N HEX": HEX is the SHA-256 of the frame's
// 64000 pixel bytes followed by the 768 bytes of the palette (6-bit DAC values) at that moment.
// Two runs, or two front ends, that draw the same show print the same lines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "image/output_file.h"
#include "pc/hooks.h"

namespace capture {

// The digest line of frame `number` showing `screen`, without the newline.
std::string FrameDigestLine(uint32_t number, const pc::ScreenView& screen);

class FrameDigests {
 public:
  // Null, with `error` set to one line, when the file cannot be made.
  static std::unique_ptr<FrameDigests> Start(pc::MachineHooks& hooks, const std::string& path,
                                             std::string& error);
  // The same lines, each told to `line` (the page's log) in place of a file.
  using LineSink = std::function<void(const std::string& line)>;
  static std::unique_ptr<FrameDigests> ToLines(pc::MachineHooks& hooks, LineSink line);

 private:
  explicit FrameDigests(pc::MachineHooks& hooks);
  void Write(const pc::ScreenView& screen);
  bool Finish();
  std::string FailureLine() const;

  image::OutputFile file_;
  LineSink line_;
  uint32_t frames_ = 0;
  pc::ScopedListener<pc::ScreenHook> frame_listener_;
  pc::ScopedListener<decltype(pc::MachineHooks::shutting_down)> shutdown_listener_;
};

}  // namespace capture
