#include "pc/devices/interrupt_controller.h"

namespace pc {

namespace {
// OCW2: non-specific EOI, and the specific EOI of level 0.
constexpr uint8_t kSpecificEndOfInterruptLine0 = 0x60;
}  // namespace

bool InterruptController::StartDelivery(bool processor_accepts) {
  if (!request_held_ || in_service_ || (mask_ & 1) != 0 || !processor_accepts) return false;
  request_held_ = false;
  in_service_ = true;
  return true;
}

bool InterruptController::Out(uint16_t port, uint8_t value) {
  if (port == kInterruptMaskPort) {
    mask_ = value;
    return false;
  }
  if (value != kEndOfInterrupt && value != kSpecificEndOfInterruptLine0) return false;
  in_service_ = false;
  return true;
}

// A read of 20h gives the request register (OCW3's power-on choice).
uint8_t InterruptController::In(uint16_t port) const {
  if (port == kInterruptMaskPort) return mask_;
  return request_held_ ? 1 : 0;
}

}  // namespace pc
