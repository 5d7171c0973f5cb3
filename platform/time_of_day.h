// The DOS time of day, which runs on the machine clock from the time set at power-on.
#pragma once

#include <cstdint>

namespace platform {

struct TimeOfDay {
  uint8_t hours;
  uint8_t minutes;
  uint8_t seconds;
  uint8_t hundredths;
};

TimeOfDay CurrentTimeOfDay();

}  // namespace platform
