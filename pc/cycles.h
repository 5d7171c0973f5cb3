// The unit of every time in the emulated PC: cycles of the timer chip's 1193182 Hz input
// clock since power-on.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint32_t kTimerInputHz = 1193182;

using Cycles = uint64_t;

}  // namespace pc
