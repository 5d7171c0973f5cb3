#include "pc/machine_time.h"

#include "pc/internal/machine_clocks.h"
#include "pc/machine_lock.h"

namespace pc {

Cycles MachineNow() {
  MachineLock lock;
  return AccessTime();
}

void RunMachineUntil(Cycles until) {
  MachineLock lock;
  AdvanceFlowClock(until);
}

}  // namespace pc
