/*
 * Runs the machine without a window: frames and delays move the machine's clock forward instead of
 * sleeping, and keys come from a script. Each completed frame is exported, then paced, then
 * counted, and the keys scripted for that count are queued. A key wait captures the text screen,
 * then queues the next scripted answer, or a space once the script is used up.
 */
#include "platform/headless/headless_front_end.h"

#include <cstdio>

#include "platform/frame_capture.h"
#include "platform/headless/text_capture.h"
#include "platform/key_input.h"
#include "platform/machine_time.h"
#include "platform/program.h"
#include "platform/video_export.h"

namespace platform {

namespace {

const KeyWord kSpaceBar{' ', 0x39};

class HeadlessFrontEnd final : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(const HeadlessOptions& options) : options_(options) {}

  void FrameCompleted() override {
    EndIfUserInterrupted();
    ExportScreen();
    PaceFrame();
    // Counted after pacing, which takes a count of 0 as the first frame, and before the script is
    // searched, so script frames are numbered from 1.
    ++frames_completed_;
    for (const auto& scripted : options_.keys.at_frames) {
      if (scripted.frame == frames_completed_) QueueKey(scripted.key);
    }
  }

  void WaitForKey() override {
    EndIfUserInterrupted();
    CaptureTextScreen();
    HoldScreenAtKeyWait();
    if (next_wait_answer_ < options_.keys.at_waits.size()) {
      QueueKey(options_.keys.at_waits[next_wait_answer_++]);
    } else {
      QueueKey(kSpaceBar);
    }
  }

  // Exact over many calls: the remainder of each millisecond's cycles carries over.
  void Delay(uint16_t milliseconds) override {
    EndIfUserInterrupted();
    // At 1193182 Hz, a delay of 1 ms moves the clock 1193 cycles and carries 182; the next one
    // makes 1193364, again 1193 cycles, and carries 364.
    const uint64_t scaled = uint64_t{milliseconds} * kTimerInputHz + delay_remainder_;
    delay_remainder_ = scaled % 1000;
    RunMachineUntil(MachineNow() + scaled / 1000);
  }

  void KeyPolled() override { EndIfUserInterrupted(); }
  void ScreenChanged() override { ExportScreen(); }

 private:
  // Frame k after the anchor is due at anchor + floor(k x 1193182 / fps). When the program
  // has spent longer than that elsewhere (a delay), the frame shows at once and the schedule
  // starts again from it, so that frames never crowd in to catch up.
  void PaceFrame() {
    const uint32_t fps = options_.frames_per_second;
    // Returning here also keeps a rate of 0 out of the division below.
    if (fps == 0) return;
    const Cycles now = MachineNow();
    if (frames_completed_ == 0) {
      Anchor(now);
      return;
    }
    ++frames_since_anchor_;
    // Multiplying from the anchor keeps rounding from adding up: at 35 frames per second, frame 1
    // is due after 34090 cycles and frame 35 after exactly 1193182.
    const Cycles due = anchor_ + frames_since_anchor_ * Cycles{kTimerInputHz} / fps;
    if (due < now) {
      Anchor(now);
      return;
    }
    RunMachineUntil(due);
  }

  void Anchor(Cycles at) {
    anchor_ = at;
    frames_since_anchor_ = 0;
  }

  void CaptureTextScreen() {
    ++key_waits_;
    // The text dump belongs to the first wait alone, while the PNG below is written at each wait
    // as long as frame capture is on.
    if (key_waits_ == 1 && !options_.text_dump_path.empty() &&
        !WriteTextDump(options_.text_dump_path)) {
      EndProgramEarly(kExitFailure, "vgashow: cannot write the text dump " +
                                        options_.text_dump_path + "; check the space on its disk");
    }
    const std::string& directory = FrameCaptureDirectory();
    if (directory.empty()) return;
    char name[24];
    std::snprintf(name, sizeof name, "/text-%06u.png", key_waits_);
    if (!WriteTextPng(directory + name)) {
      EndProgramEarly(kExitFailure, "vgashow: cannot write the text screen " + directory + name +
                                        "; check the space on its disk");
    }
  }

  HeadlessOptions options_;
  uint32_t frames_completed_ = 0;
  Cycles anchor_ = 0;
  Cycles frames_since_anchor_ = 0;
  uint64_t delay_remainder_ = 0;
  size_t next_wait_answer_ = 0;
  uint32_t key_waits_ = 0;
};

}  // namespace

std::unique_ptr<FrontEnd> CreateHeadlessFrontEnd(const HeadlessOptions& options) {
  return std::make_unique<HeadlessFrontEnd>(options);
}

}  // namespace platform
