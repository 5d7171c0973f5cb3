#include "pc/front_end.h"

#include "pc/internal/machine_core.h"
#include "pc/keyboard.h"
#include "pc/machine_time.h"

namespace pc {

void InertFrontEnd::WaitForKey() {
  QueueKey({' ', 0x39});
}

void InertFrontEnd::Delay(uint16_t milliseconds) {
  RunMachineUntil(MachineNow() + Cycles{milliseconds} * kTimerInputHz / 1000);
}

void SetFrontEnd(FrontEnd* front_end) {
  MachineCore& core = Core();
  core.front_end = front_end ? front_end : &core.inert_front_end;
}

FrontEnd& CurrentFrontEnd() {
  return *Core().front_end;
}

void InstallFrontEnd(std::unique_ptr<FrontEnd> front_end) {
  SetFrontEnd(front_end.get());
  Core().owned_front_end = std::move(front_end);
}

void ReleaseFrontEnd() {
  SetFrontEnd(nullptr);
  Core().owned_front_end.reset();
}

}  // namespace pc
