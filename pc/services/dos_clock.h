// The DOS clock services as the system reads them: the time of day, the calibrated delay, and
// the random generator seeded from the clock. They run on the machine clock (pc/machine_time.h).
#pragma once

#include <cstdint>

namespace pc {

// The DOS time of day, which runs on the machine clock from the time set at power-on.
struct TimeOfDay {
  uint8_t hours;
  uint8_t minutes;
  uint8_t seconds;
  uint8_t hundredths;
};
TimeOfDay CurrentTimeOfDay();

void WaitMilliseconds(uint16_t milliseconds);
// seed := DX x 65536 + CX of the DOS time of day (or the --seed value).
void SeedRandomFromClock();
// seed := seed x 134775813 + 1 mod 2^32; result (seed div 65536) mod n; 0 for n = 0.
uint16_t RandomBelow(uint16_t n);

}  // namespace pc
