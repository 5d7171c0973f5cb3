#include "pc/front_end.h"

#include "pc/keyboard.h"
#include "pc/machine_time.h"

namespace pc {

namespace {

// Until a front end is installed (tests of single devices): no pacing, and a wait for a key is
// answered with the space bar so nothing hangs.
class InertFrontEnd final : public FrontEnd {
 public:
  void FrameCompleted() override {}
  void WaitForKey() override { QueueKey({' ', 0x39}); }
  void Delay(uint16_t milliseconds) override {
    RunMachineUntil(MachineNow() + Cycles{milliseconds} * kTimerInputHz / 1000);
  }
  void KeyPolled() override {}
  void ScreenChanged() override {}
};

InertFrontEnd inert_front_end;
FrontEnd* current_front_end = &inert_front_end;
std::unique_ptr<FrontEnd> owned_front_end;

}  // namespace

void SetFrontEnd(FrontEnd* front_end) {
  current_front_end = front_end ? front_end : &inert_front_end;
}

FrontEnd& CurrentFrontEnd() {
  return *current_front_end;
}

void InstallFrontEnd(std::unique_ptr<FrontEnd> front_end) {
  SetFrontEnd(front_end.get());
  owned_front_end = std::move(front_end);
}

void ReleaseFrontEnd() {
  SetFrontEnd(nullptr);
  owned_front_end.reset();
}

}  // namespace pc
