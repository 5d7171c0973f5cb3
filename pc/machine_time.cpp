/*
 * Reads and advances the installed machine's clock, holding its recursive mutex for the whole
 * call.
 */
#include "pc/machine_time.h"

#include "pc/internal/machine_core.h"
#include "pc/machine_lock.h"

namespace pc {

Cycles MachineNow() {
  MachineLock lock;
  return Core().AccessTime();
}

void RunMachineUntil(Cycles until) {
  MachineLock lock;
  Core().AdvanceFlowClock(until);
}

}  // namespace pc
