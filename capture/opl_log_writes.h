// Register writes as an OPL log holds them, and the clocks the log formats count in.
#pragma once

#include <cstdint>

#include "pc/cycles.h"

namespace capture {

struct TimedOplWrite {
  // Machine cycles since power-on, when the chip hears the write.
  pc::Cycles when;
  uint8_t reg;
  uint8_t value;
};

// The nearest whole tick of a `rate_hz` clock to machine cycle `when`, halves rounding up.
// Each write is placed at its own rounded time rather than after the rounded gap since the
// one before, so rounding errors never add up: 54 Hz ticks are 18.52 ms apart.
constexpr uint64_t NearestTickOf(pc::Cycles when, uint32_t rate_hz) {
  return (2 * when * rate_hz + pc::kTimerInputHz) / (2 * uint64_t{pc::kTimerInputHz});
}

}  // namespace capture
