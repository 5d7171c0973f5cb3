/*
 * Drives the machine's virtual clock and key queue from the program's callbacks, with nothing
 * drawn. Frames, waits, delays and key polls first pass through EndAtSafePoint, and only then
 * touch the clock or the keys. FramePacer decides how far a completed frame moves the clock, and
 * is told of waits and delays too.
 */
#include "frontends/headless/headless_front_end.h"

#include "frontends/frame_schedule.h"
#include "pc/machine_time.h"
#include "pc/services/keyboard.h"
#include "pc/services/process.h"

namespace frontends {

namespace {

const pc::KeyWord kSpaceBar{' ', 0x39};

class HeadlessFrontEnd final : public pc::FrontEnd {
 public:
  explicit HeadlessFrontEnd(const RunOptions& options)
      : pacer_(VirtualClockPace(options.frames_per_second, pc::kTimerInputHz)),
        keys_(options.keys) {}

  void FrameCompleted(pc::Cycles, const pc::ScreenView&) override {
    pc::EndAtSafePoint();
    PaceFrame();
    keys_.FrameCompleted();
  }

  void WaitForKey() override {
    pc::EndAtSafePoint();
    pacer_.ProgramWaited();
    if (!keys_.AnswerWait()) pc::QueueKey(kSpaceBar);
  }

  // Exact over many calls: the remainder of each millisecond's cycles carries over.
  void Delay(uint16_t milliseconds) override {
    pc::EndAtSafePoint();
    pacer_.ProgramWaited();
    // At 1500 Hz, say, a first 1 ms delay scales to 1500, runs 1 cycle and keeps 500; the second
    // scales to 2000, runs 2 and keeps 0.
    const uint64_t scaled = uint64_t{milliseconds} * pc::kTimerInputHz + delay_remainder_;
    delay_remainder_ = scaled % 1000;
    pc::RunMachineUntil(pc::MachineNow() + scaled / 1000);
  }

  void KeyPolled() override { pc::EndAtSafePoint(); }
  void ScreenChanged() override {}

 private:
  void PaceFrame() {
    if (!pacer_.paced()) return;
    const pc::Cycles now = pc::MachineNow();
    const pc::Cycles due = pacer_.Due(now);
    if (due > now) pc::RunMachineUntil(due);
  }

  FramePacer pacer_;
  ScriptedKeys keys_;
  uint64_t delay_remainder_ = 0;
};

}  // namespace

std::unique_ptr<pc::FrontEnd> CreateHeadlessFrontEnd(const RunOptions& options) {
  return std::make_unique<HeadlessFrontEnd>(options);
}

}  // namespace frontends
