// The OPL2's two timers and its status register. None of the emulator cores exposes them, so
// they are modelled here on the machine clock.
#pragma once

#include <cstdint>

#include "pc/cycles.h"

namespace pc {

// The chip runs at 3.579545 MHz, three times the timer chip's clock: timer 1 counts in steps of
// 288 chip clocks (80.5 us), timer 2 in steps of 1152 (321.8 us).
inline constexpr Cycles kOplTimer1StepCycles = 96;
inline constexpr Cycles kOplTimer2StepCycles = 384;

inline constexpr uint8_t kOplStatusIrq = 0x80;
inline constexpr uint8_t kOplStatusTimer1 = 0x40;
inline constexpr uint8_t kOplStatusTimer2 = 0x20;

class OplTimers {
 public:
  void Reset() { *this = OplTimers{}; }
  // Registers 02h (timer 1 preset), 03h (timer 2 preset) and 04h (timer control); others are
  // ignored.
  void Write(uint8_t reg, uint8_t value, Cycles now);
  uint8_t Status(Cycles now);

 private:
  struct Timer {
    Cycles step_cycles;
    uint8_t flag;
    uint8_t preset = 0;
    bool running = false;
    Cycles period_start = 0;
  };

  void CatchUp(Cycles now);
  void CatchUp(Timer& timer, Cycles now);

  Timer timer1_{kOplTimer1StepCycles, kOplStatusTimer1};
  Timer timer2_{kOplTimer2StepCycles, kOplStatusTimer2};
  uint8_t masked_ = 0;
  uint8_t flags_ = 0;
};

}  // namespace pc
