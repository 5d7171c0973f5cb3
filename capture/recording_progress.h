// How far a long recording has come, kept up to date on one line of the terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/hooks.h"

namespace capture {

class RecordingProgress {
 public:
  // When stderr is a terminal, from now on every completed frame brings the line up to date (a
  // few times a second at most), rewritten in place, and the line is taken away when the
  // program leaves. Null when stderr is not a terminal: a log file gets no progress lines.
  static std::unique_ptr<RecordingProgress> Show(pc::MachineHooks& hooks, uint32_t total_frames);

 private:
  using Clock = std::chrono::steady_clock;

  RecordingProgress(pc::MachineHooks& hooks, uint32_t total_frames);
  void CountFrame();
  void Draw(const std::string& line);
  void Clear();

  uint32_t total_frames_;
  uint32_t frames_done_ = 0;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_drawn_ = start_;
  size_t line_length_ = 0;
  pc::ScopedListener<pc::ScreenHook> frame_listener_;
  pc::ScopedListener<decltype(pc::MachineHooks::leaving)> leaving_listener_;
};

// The line itself: frames done of the total, the real time taken, and the time left at the
// pace so far.
std::string DescribeProgress(uint32_t frames_done, uint32_t total_frames, double seconds_taken);

}  // namespace capture
