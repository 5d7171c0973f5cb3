// The devices behind the I/O ports. Each device claims its ports at power-on; tests may claim
// ports with a device of their own or watch every access.
#pragma once

#include <cstdint>

#include "pc/machine_time.h"

namespace pc {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual void Out(uint16_t port, uint8_t value) = 0;
  virtual uint8_t In(uint16_t port) = 0;
};

void ClaimPorts(uint16_t first, uint16_t count, PortDevice* device);
void ReleaseAllPorts();

// The program's IN and OUT. An unclaimed port reads FFh and ignores writes.
void PortOut(uint16_t port, uint8_t value);
uint8_t PortIn(uint16_t port);

struct PortAccess {
  bool is_write;
  uint16_t port;
  // The byte written, or the byte the read returned.
  uint8_t value;
  Cycles when;
};

// The bus cost of one port access on the main flow, about 1.7 us as on an ISA bus. Inside an
// interrupt handler the clock stands still, so a tick's writes all fall on its own sample.
inline constexpr Cycles kPortAccessCycles = 2;

}  // namespace pc
