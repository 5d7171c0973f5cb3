/*
 * Latches a register number from the address port, then gives each data byte to the timers at
 * access time, and to the hook and renderer at sound time.
 */
#include "pc/opl2.h"

#include "pc/hooks.h"
#include "pc/internal/machine_clocks.h"
#include "pc/machine_lock.h"

namespace pc {

void Opl2::Out(uint16_t port, uint8_t value) {
  if (port == kOplAddressPort) {
    address_ = value;
    return;
  }
  timers_.Write(address_, value, AccessTime());
  const Cycles heard = SoundTime();
  Hooks().opl_write.Tell(heard, address_, value);
  sound_.Write(address_, value, heard);
}

uint8_t Opl2::In(uint16_t) {
  return timers_.Status(AccessTime());
}

}  // namespace pc
