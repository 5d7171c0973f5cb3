/*
 * Latches the register number, then gives each data write to the timers and the caller.
 */
#include "pc/devices/opl2.h"

namespace pc {

std::optional<OplRegisterWrite> Opl2::Out(uint16_t port, uint8_t value, Cycles now) {
  if (port == kOplAddressPort) {
    address_ = value;
    return std::nullopt;
  }
  timers_.Write(address_, value, now);
  return OplRegisterWrite{address_, value};
}

}  // namespace pc
