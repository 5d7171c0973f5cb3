#include "pc/port_bus.h"

#include <array>
#include <mutex>

#include "pc/hooks.h"
#include "pc/internal/machine_clocks.h"
#include "pc/machine_lock.h"

namespace pc {

namespace {

std::array<PortDevice*, 0x10000> port_devices{};
void Observe(bool is_write, uint16_t port, uint8_t value) {
  auto& hook = Hooks().port_access;
  if (hook.Heard()) hook.Tell({is_write, port, value, AccessTime()});
}

}  // namespace

void ClaimPorts(uint16_t first, uint16_t count, PortDevice* device) {
  MachineLock lock;
  for (uint32_t port = first; port < uint32_t{first} + count; ++port) port_devices[port] = device;
}

void ReleaseAllPorts() {
  MachineLock lock;
  port_devices.fill(nullptr);
}

void PortOut(uint16_t port, uint8_t value) {
  MachineLock lock;
  ChargePortAccess();
  Observe(true, port, value);
  if (PortDevice* device = port_devices[port]) device->Out(port, value);
}

uint8_t PortIn(uint16_t port) {
  MachineLock lock;
  ChargePortAccess();
  PortDevice* device = port_devices[port];
  const uint8_t value = device ? device->In(port) : 0xFF;
  Observe(false, port, value);
  return value;
}

}  // namespace pc
