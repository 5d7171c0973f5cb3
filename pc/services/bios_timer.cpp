#include "pc/services/bios_timer.h"

#include <cstdint>

#include "pc/devices/interrupt_controller.h"
#include "pc/internal/machine_core.h"
#include "pc/machine_lock.h"
#include "pc/port_bus.h"

namespace pc {

namespace {
// 24 hours of 18.2065 Hz ticks: the BIOS starts the count again at midnight.
constexpr uint32_t kTicksPerDay = 0x1800B0;
}  // namespace

void BiosTimerHandler() {
  uint32_t& count = Core().bios_tick_count;
  if (++count == kTicksPerDay) count = 0;
  PortOut(kInterruptCommandPort, kEndOfInterrupt);
}

uint32_t BiosTickCount() {
  MachineLock lock;
  return Core().bios_tick_count;
}

}  // namespace pc
