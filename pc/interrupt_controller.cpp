#include "pc/interrupt_controller.h"

#include "pc/internal/interrupt_context.h"
#include "pc/internal/machine_clocks.h"
#include "pc/machine_lock.h"

namespace pc {

namespace {
// OCW2: non-specific EOI, and the specific EOI of level 0.
constexpr uint8_t kSpecificEndOfInterruptLine0 = 0x60;
}  // namespace

// Inside a handler the processor's interrupt flag is clear, so a request waits for its return.
bool InterruptController::CanDeliver() const {
  return !in_service_ && (mask_ & 1) == 0 && !InterruptsDisabledHere() && !InInterrupt();
}

void InterruptController::RaiseTimerLine(Cycles at) {
  request_held_ = true;
  DeliverHeld(at);
}

void InterruptController::DeliverHeld(Cycles at) {
  while (request_held_ && CanDeliver()) Deliver(at);
}

void InterruptController::Deliver(Cycles at) {
  request_held_ = false;
  in_service_ = true;
  RunInInterruptContext(GetVector(kTimerVector), at);
}

void InterruptController::Out(uint16_t port, uint8_t value) {
  if (port == kInterruptMaskPort) {
    mask_ = value;
  } else if (value == kEndOfInterrupt || value == kSpecificEndOfInterruptLine0) {
    in_service_ = false;
    DeliverHeld(AccessTime());
  }
}

// A read of 20h gives the request register (OCW3's power-on choice).
uint8_t InterruptController::In(uint16_t port) {
  if (port == kInterruptMaskPort) return mask_;
  return request_held_ ? 1 : 0;
}

}  // namespace pc
