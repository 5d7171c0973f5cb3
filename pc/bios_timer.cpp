#include "pc/bios_timer.h"

#include <cstdint>

#include "pc/interrupt_controller.h"
#include "pc/machine_lock.h"
#include "pc/port_bus.h"
#include "pc/timed_devices.h"

namespace pc {

namespace {
// 24 hours of 18.2065 Hz ticks: the BIOS starts the count again at midnight.
constexpr uint32_t kTicksPerDay = 0x1800B0;
uint32_t bios_tick_count = 0;
}  // namespace

void BiosTimerHandler() {
  if (++bios_tick_count == kTicksPerDay) bios_tick_count = 0;
  PortOut(kInterruptCommandPort, kEndOfInterrupt);
}

void ResetBiosTickCount() {
  bios_tick_count = 0;
}

uint32_t BiosTickCount() {
  MachineLock lock;
  return bios_tick_count;
}

}  // namespace pc
