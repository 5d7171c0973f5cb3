/*
 * Handles the OPL2's ports: the address port latches a register number, and a write to another
 * port sends data to that register. Data reaches the timers at bus time, then the observer and the
 * synthesiser at the time it is heard.
 */
#include "platform/opl2.h"

#include "platform/machine_lock.h"
#include "platform/opl_write_log.h"

namespace platform {

namespace {
OplWriteObserver write_observer = nullptr;
void* write_observer_context = nullptr;
}  // namespace

void SetOplWriteObserver(OplWriteObserver observer, void* context) {
  MachineLock lock;
  write_observer = observer;
  write_observer_context = context;
}

void Opl2::Out(uint16_t port, uint8_t value) {
  if (port == kOplAddressPort) {
    address_ = value;
    return;
  }
  timers_.Write(address_, value, AccessTime());
  const Cycles heard = SoundTime();
  if (write_observer) write_observer(heard, address_, value, write_observer_context);
  sound_.Write(address_, value, heard);
}

uint8_t Opl2::In(uint16_t) {
  return timers_.Status(AccessTime());
}

}  // namespace platform
