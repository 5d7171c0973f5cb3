// The interrupt controller (8259A), port 20h (commands) and 21h (mask); only line 0, the
// timer's, is wired. Plain state: it says when a request goes to the processor, and the machine
// runs the handler.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint16_t kInterruptCommandPort = 0x20;
inline constexpr uint16_t kInterruptMaskPort = 0x21;
inline constexpr uint8_t kEndOfInterrupt = 0x20;

class InterruptController {
 public:
  // The timer's line rises: the request is held, one at most, as in the chip's request
  // register.
  void RaiseTimerLine() { request_held_ = true; }
  // True when the held request goes to a processor that takes interrupts now
  // (`processor_accepts`): nothing in service and the line unmasked. It is in service from then
  // on, and the handler in vector 8 is to run.
  bool StartDelivery(bool processor_accepts);

  // True for an end of interrupt: a held request may go now.
  bool Out(uint16_t port, uint8_t value);
  uint8_t In(uint16_t port) const;

 private:
  bool in_service_ = false;
  bool request_held_ = false;
  uint8_t mask_ = 0;
};

}  // namespace pc
