// The BIOS's own handler of the timer interrupt, in vector 8 from power-on.
#pragma once

namespace platform {

// Counts the tick at 0040:006C and acknowledges the interrupt controller.
void BiosTimerHandler();
void ResetBiosTickCount();

}  // namespace platform
