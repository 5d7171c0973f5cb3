#include "frontends/headless/headless_front_end.h"

#include "pc/keyboard.h"
#include "pc/machine_time.h"
#include "pc/process.h"

namespace frontends {

namespace {

const pc::KeyWord kSpaceBar{' ', 0x39};

class HeadlessFrontEnd final : public pc::FrontEnd {
 public:
  explicit HeadlessFrontEnd(const HeadlessOptions& options) : options_(options) {}

  void FrameCompleted() override {
    pc::EndIfUserInterrupted();
    PaceFrame();
    ++frames_completed_;
    for (const auto& scripted : options_.keys.at_frames) {
      if (scripted.frame == frames_completed_) pc::QueueKey(scripted.key);
    }
  }

  void WaitForKey() override {
    pc::EndIfUserInterrupted();
    if (next_wait_answer_ < options_.keys.at_waits.size()) {
      pc::QueueKey(options_.keys.at_waits[next_wait_answer_++]);
    } else {
      pc::QueueKey(kSpaceBar);
    }
  }

  // Exact over many calls: the remainder of each millisecond's cycles carries over.
  void Delay(uint16_t milliseconds) override {
    pc::EndIfUserInterrupted();
    const uint64_t scaled = uint64_t{milliseconds} * pc::kTimerInputHz + delay_remainder_;
    delay_remainder_ = scaled % 1000;
    pc::RunMachineUntil(pc::MachineNow() + scaled / 1000);
  }

  void KeyPolled() override { pc::EndIfUserInterrupted(); }
  void ScreenChanged() override {}

 private:
  // Frame k after the anchor is due at anchor + floor(k x 1193182 / fps). When the program
  // has spent longer than that elsewhere (a delay), the frame shows at once and the schedule
  // starts again from it, so that frames never crowd in to catch up.
  void PaceFrame() {
    const uint32_t fps = options_.frames_per_second;
    if (fps == 0) return;
    const pc::Cycles now = pc::MachineNow();
    if (frames_completed_ == 0) {
      Anchor(now);
      return;
    }
    ++frames_since_anchor_;
    const pc::Cycles due = anchor_ + frames_since_anchor_ * pc::Cycles{pc::kTimerInputHz} / fps;
    if (due < now) {
      Anchor(now);
      return;
    }
    pc::RunMachineUntil(due);
  }

  void Anchor(pc::Cycles at) {
    anchor_ = at;
    frames_since_anchor_ = 0;
  }

  HeadlessOptions options_;
  uint32_t frames_completed_ = 0;
  pc::Cycles anchor_ = 0;
  pc::Cycles frames_since_anchor_ = 0;
  uint64_t delay_remainder_ = 0;
  size_t next_wait_answer_ = 0;
};

}  // namespace

std::unique_ptr<pc::FrontEnd> CreateHeadlessFrontEnd(const HeadlessOptions& options) {
  return std::make_unique<HeadlessFrontEnd>(options);
}

}  // namespace frontends
