// The machine clock: every time in the emulated PC derives from it (pc/cycles.h).
#pragma once

#include "pc/cycles.h"

namespace pc {

Cycles MachineNow();
// Moves the main flow's clock on to `until` (never back), running every timer interrupt that
// falls due by then, in order, and the sound that goes with them.
void RunMachineUntil(Cycles until);

}  // namespace pc
