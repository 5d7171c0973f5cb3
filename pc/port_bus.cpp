/*
 * Forwards port accesses to the installed machine under its recursive lock, which a thread already
 * holding it may retake.
 */
#include "pc/port_bus.h"

#include "pc/internal/machine_core.h"
#include "pc/machine_lock.h"

namespace pc {

void PortOut(uint16_t port, uint8_t value) {
  MachineLock lock;
  Core().PortOut(port, value);
}

uint8_t PortIn(uint16_t port) {
  MachineLock lock;
  return Core().PortIn(port);
}

}  // namespace pc
