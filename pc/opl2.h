// The OPL2 on the bus, AdLib style: 388h is the address latch when written and the status
// register when read, 389h the data register.
#pragma once

#include <cstdint>

#include "pc/opl_timers.h"
#include "pc/port_bus.h"
#include "pc/sound_renderer.h"

namespace pc {

inline constexpr uint16_t kOplAddressPort = 0x388;
inline constexpr uint16_t kOplDataPort = 0x389;

class Opl2 final : public PortDevice {
 public:
  explicit Opl2(SoundRenderer& sound) : sound_(sound) {}

  void Out(uint16_t port, uint8_t value) override;
  // Both ports read the status: the card decodes only the address line it needs for writes.
  uint8_t In(uint16_t port) override;

 private:
  SoundRenderer& sound_;
  OplTimers timers_;
  uint8_t address_ = 0;
};

}  // namespace pc
