// The interrupt controller (8259A), port 20h (commands) and 21h (mask); only line 0, the
// timer's, is wired.
#pragma once

#include <cstdint>

#include "pc/machine_time.h"
#include "pc/port_bus.h"

namespace pc {

inline constexpr uint16_t kInterruptCommandPort = 0x20;
inline constexpr uint16_t kInterruptMaskPort = 0x21;
inline constexpr uint8_t kEndOfInterrupt = 0x20;

class InterruptController final : public PortDevice {
 public:
  void Reset() { *this = InterruptController{}; }
  // The timer's line rises at `at`: the handler in vector 8 runs now if nothing stops it,
  // else the request is held, one at most, as in the chip's request register.
  void RaiseTimerLine(Cycles at);
  // Delivers a held request if nothing stops it any more.
  void DeliverHeld(Cycles at);

  void Out(uint16_t port, uint8_t value) override;
  uint8_t In(uint16_t port) override;

 private:
  bool CanDeliver() const;
  void Deliver(Cycles at);

  bool in_service_ = false;
  bool request_held_ = false;
  uint8_t mask_ = 0;
};

}  // namespace pc
