// The BIOS's own handler of the timer interrupt, in vector 8 from power-on.
#pragma once

#include <cstdint>

namespace pc {

// The BIOS tick count at 0040:006C, counted by the BIOS's own timer handler.
uint32_t BiosTickCount();

// Counts the tick at 0040:006C and acknowledges the interrupt controller.
void BiosTimerHandler();

}  // namespace pc
