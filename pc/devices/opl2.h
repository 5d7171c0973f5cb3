// The OPL2 on the bus, AdLib style: 388h is the address latch when written and the status
// register when read, 389h the data register. Plain state: it says which register write the
// synthesiser is to hear, and the machine hands it on.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/cycles.h"
#include "pc/devices/opl_timers.h"

namespace pc {

inline constexpr uint16_t kOplAddressPort = 0x388;
inline constexpr uint16_t kOplDataPort = 0x389;

struct OplRegisterWrite {
  uint8_t reg;
  uint8_t value;
};

class Opl2 {
 public:
  // A write to the data port at machine time `now`: the register write it makes.
  std::optional<OplRegisterWrite> Out(uint16_t port, uint8_t value, Cycles now);
  // Both ports read the status: the card decodes only the address line it needs for writes.
  uint8_t In(Cycles now) { return timers_.Status(now); }

 private:
  OplTimers timers_;
  uint8_t address_ = 0;
};

}  // namespace pc
