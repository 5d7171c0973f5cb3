// The machine clock: every time in the emulated PC derives from it, counted in cycles of the
// timer chip's 1193182 Hz input clock since power-on.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint32_t kTimerInputHz = 1193182;

using Cycles = uint64_t;

Cycles MachineNow();
// Moves the main flow's clock on to `until` (never back), running every timer interrupt that
// falls due by then, in order, and the sound that goes with them.
void RunMachineUntil(Cycles until);

}  // namespace pc
