#include "pc/devices/opl_timers.h"

#include <initializer_list>
#include <utility>

namespace pc {

namespace {
constexpr uint8_t kTimer1PresetRegister = 0x02;
constexpr uint8_t kTimer2PresetRegister = 0x03;
constexpr uint8_t kTimerControlRegister = 0x04;
// Timer control: bit 7 resets the flags (all else ignored), bits 6 and 5 mask timers 1 and 2,
// bits 0 and 1 start them.
constexpr uint8_t kControlResetFlags = 0x80;
constexpr uint8_t kControlStart1 = 0x01;
constexpr uint8_t kControlStart2 = 0x02;
// A YM3812 reads 06h in the status bits it does not use; an OPL3 reads 00h there.
constexpr uint8_t kOpl2IdleStatusBits = 0x06;
}  // namespace

// A running timer counts up from its preset and overflows at 256, reloading the preset.
void OplTimers::CatchUp(Timer& timer, Cycles now) {
  if (!timer.running) return;
  const Cycles period = (256 - Cycles{timer.preset}) * timer.step_cycles;
  if (now < timer.period_start + period) return;
  if ((masked_ & timer.flag) == 0) flags_ |= timer.flag;
  timer.period_start += (now - timer.period_start) / period * period;
}

void OplTimers::CatchUp(Cycles now) {
  CatchUp(timer1_, now);
  CatchUp(timer2_, now);
}

void OplTimers::Write(uint8_t reg, uint8_t value, Cycles now) {
  CatchUp(now);
  if (reg == kTimer1PresetRegister) timer1_.preset = value;
  if (reg == kTimer2PresetRegister) timer2_.preset = value;
  if (reg != kTimerControlRegister) return;
  if (value & kControlResetFlags) {
    flags_ = 0;
    return;
  }
  masked_ = value & (kOplStatusTimer1 | kOplStatusTimer2);
  flags_ &= ~masked_;
  for (auto [timer, start] : {std::pair{&timer1_, (value & kControlStart1) != 0},
                              std::pair{&timer2_, (value & kControlStart2) != 0}}) {
    if (start && !timer->running) timer->period_start = now;
    timer->running = start;
  }
}

uint8_t OplTimers::Status(Cycles now) {
  CatchUp(now);
  return (flags_ ? kOplStatusIrq : 0) | flags_ | kOpl2IdleStatusBits;
}

}  // namespace pc
