#include "capture/recording_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace capture {

namespace {

// Often enough to look alive, seldom enough that the terminal costs nothing.
constexpr auto kRedrawInterval = std::chrono::milliseconds(250);

std::string MinutesAndSeconds(double seconds) {
  const auto whole = static_cast<uint64_t>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(whole / 60),
                static_cast<unsigned long long>(whole % 60));
  return text;
}

}  // namespace

std::unique_ptr<RecordingProgress> RecordingProgress::Show(pc::MachineHooks& hooks,
                                                           uint32_t total_frames) {
  if (!isatty(STDERR_FILENO)) return nullptr;
  return std::unique_ptr<RecordingProgress>(new RecordingProgress(hooks, total_frames));
}

RecordingProgress::RecordingProgress(pc::MachineHooks& hooks, uint32_t total_frames)
    : total_frames_(total_frames),
      frame_listener_(hooks.frame_completed,
                      [this](pc::Cycles, const pc::ScreenView&) { CountFrame(); }),
      leaving_listener_(hooks.leaving, [this] { Clear(); }) {}

// The new line is padded over the old one, so nothing of a longer line is left behind.
void RecordingProgress::Draw(const std::string& line) {
  std::string text = "\r" + line;
  if (line.size() < line_length_) text.append(line_length_ - line.size(), ' ');
  text += "\r";
  std::fputs(text.c_str(), stderr);
  line_length_ = line.size();
}

void RecordingProgress::CountFrame() {
  ++frames_done_;
  const Clock::time_point now = Clock::now();
  if (frames_done_ > 1 && now - last_drawn_ < kRedrawInterval) return;
  last_drawn_ = now;
  const double seconds_taken = std::chrono::duration<double>(now - start_).count();
  Draw(DescribeProgress(frames_done_, total_frames_, seconds_taken));
}

void RecordingProgress::Clear() {
  if (line_length_ > 0) Draw("");
}

std::string DescribeProgress(uint32_t frames_done, uint32_t total_frames, double seconds_taken) {
  // A run that goes past the expected end (other media) counts on without promising an end.
  const uint32_t total = std::max(frames_done, total_frames);
  std::string line = "vgashow: frame " + std::to_string(frames_done) + " of " +
                     std::to_string(total) + ", " + MinutesAndSeconds(seconds_taken) + " elapsed";
  if (frames_done == 0) return line;
  const double left = seconds_taken * (total - frames_done) / frames_done;
  return line + ", " + MinutesAndSeconds(left) + " left";
}

}  // namespace capture
