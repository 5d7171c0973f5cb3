/*
 * Answers a key wait with a queued space and a delay by running the machine's clock on.
 */
#include "pc/internal/inert_front_end.h"

#include "pc/machine_time.h"
#include "pc/services/keyboard.h"

namespace pc {

void InertFrontEnd::WaitForKey() {
  QueueKey({' ', 0x39});
}

void InertFrontEnd::Delay(uint16_t milliseconds) {
  // Multiplying before dividing keeps the fraction of a cycle count per millisecond.
  RunMachineUntil(MachineNow() + Cycles{milliseconds} * kTimerInputHz / 1000);
}

}  // namespace pc
