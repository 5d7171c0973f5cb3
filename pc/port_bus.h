// The I/O ports of the machine's devices: the interrupt controller, the timer chip and the
// synthesiser. Tests may watch every access (the port_access hook).
#pragma once

#include <cstdint>

#include "pc/cycles.h"

namespace pc {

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
