#include "capture/recording_progress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "pc/hooks.h"
#include "pc/machine_lock.h"

namespace capture {

namespace {

using Clock = std::chrono::steady_clock;

// Often enough to look alive, seldom enough that the terminal costs nothing.
constexpr auto kRedrawInterval = std::chrono::milliseconds(250);

struct Progress {
  uint32_t total_frames = 0;
  uint32_t frames_done = 0;
  Clock::time_point start;
  Clock::time_point last_drawn;
  size_t line_length = 0;
};

Progress progress;

std::string MinutesAndSeconds(double seconds) {
  const auto whole = static_cast<uint64_t>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(whole / 60),
                static_cast<unsigned long long>(whole % 60));
  return text;
}

double SecondsSinceStart() {
  return std::chrono::duration<double>(Clock::now() - progress.start).count();
}

// The new line is padded over the old one, so nothing of a longer line is left behind.
void Draw(const std::string& line) {
  std::string text = "\r" + line;
  if (line.size() < progress.line_length) text.append(progress.line_length - line.size(), ' ');
  text += "\r";
  std::fputs(text.c_str(), stderr);
  progress.line_length = line.size();
}

void CountFrame() {
  ++progress.frames_done;
  const Clock::time_point now = Clock::now();
  if (progress.frames_done > 1 && now - progress.last_drawn < kRedrawInterval) return;
  progress.last_drawn = now;
  Draw(DescribeProgress(progress.frames_done, progress.total_frames, SecondsSinceStart()));
}

void Clear() {
  if (progress.line_length > 0) Draw("");
}

}  // namespace

std::string DescribeProgress(uint32_t frames_done, uint32_t total_frames, double seconds_taken) {
  // A run that goes past the expected end (other media) counts on without promising an end.
  const uint32_t total = std::max(frames_done, total_frames);
  std::string line = "vgashow: frame " + std::to_string(frames_done) + " of " +
                     std::to_string(total) + ", " + MinutesAndSeconds(seconds_taken) + " elapsed";
  if (frames_done == 0) return line;
  const double left = seconds_taken * (total - frames_done) / frames_done;
  return line + ", " + MinutesAndSeconds(left) + " left";
}

void ShowRecordingProgress(uint32_t total_frames) {
  if (!isatty(STDERR_FILENO)) return;
  progress = Progress{total_frames, 0, Clock::now(), Clock::now(), 0};
  pc::MachineLock lock;
  pc::Hooks().frame_completed.Listen(CountFrame);
  pc::Hooks().leaving.Listen(Clear);
}

}  // namespace capture
