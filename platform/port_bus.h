// The devices behind the I/O ports. Each device claims its ports at power-on; tests may claim
// ports with a device of their own or watch every access.
#pragma once

#include <cstdint>

#include "platform/machine_time.h"

namespace platform {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual void Out(uint16_t port, uint8_t value) = 0;
  virtual uint8_t In(uint16_t port) = 0;
};

void ClaimPorts(uint16_t first, uint16_t count, PortDevice* device);
void ReleaseAllPorts();

struct PortAccess {
  bool is_write;
  uint16_t port;
  // The byte written, or the byte the read returned.
  uint8_t value;
  Cycles when;
};
using PortAccessObserver = void (*)(const PortAccess& access, void* context);
// One observer at a time; nullptr stops observing. Kept across machine resets.
void SetPortAccessObserver(PortAccessObserver observer, void* context);

// The bus cost of one port access on the main flow, about 1.7 us as on an ISA bus. Inside an
// interrupt handler the clock stands still, so a tick's writes all fall on its own sample.
inline constexpr Cycles kPortAccessCycles = 2;

}  // namespace platform
