/*
 * Passes the interrupt flag and the vectors through to the machine core; vector access and handler
 * calls hold a MachineLock throughout, and a called handler runs in the core's interrupt context.
 */
#include "pc/services/interrupts.h"

#include "pc/internal/machine_core.h"
#include "pc/machine_lock.h"

namespace pc {

void DisableInterrupts() {
  Core().DisableInterrupts();
}

void EnableInterrupts() {
  Core().EnableInterrupts();
}

InterruptHandler GetVector(uint8_t vector) {
  MachineLock lock;
  return Core().vectors[vector];
}

void SetVector(uint8_t vector, InterruptHandler handler) {
  MachineLock lock;
  Core().vectors[vector] = handler;
}

void CallInterruptHandler(InterruptHandler handler) {
  MachineLock lock;
  MachineCore& core = Core();
  core.RunInInterruptContext(handler, core.AccessTime());
}

}  // namespace pc
