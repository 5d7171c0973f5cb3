// The I/O port bus. An unclaimed port reads FFh and ignores writes.
#pragma once

#include <cstdint>

namespace platform {

void PortOut(uint16_t port, uint8_t value);
uint8_t PortIn(uint16_t port);

}  // namespace platform
