// Time as the system reads it: the calibrated delay, the time of day, the random generator.
#pragma once

#include <cstdint>

namespace platform {

void WaitMilliseconds(uint16_t milliseconds);
// seed := DX x 65536 + CX of the DOS time of day (or the --seed value).
void SeedRandomFromClock();
// seed := seed x 134775813 + 1 mod 2^32; result (seed div 65536) mod n; 0 for n = 0.
uint16_t RandomBelow(uint16_t n);

}  // namespace platform
