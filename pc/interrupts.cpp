#include "pc/interrupts.h"

#include <array>

#include "pc/internal/interrupt_context.h"
#include "pc/internal/machine_clocks.h"
#include "pc/machine_lock.h"

namespace pc {

namespace {

std::array<InterruptHandler, 256> vectors{};
// Each thread's own DisableInterrupts sections; the mutex is held while any is open.
thread_local int disabled_depth = 0;
int interrupt_depth = 0;
Cycles interrupt_time = 0;

}  // namespace

// Sections nest: interrupts come back with the EnableInterrupts that closes the outermost one.
// An EnableInterrupts with none open does nothing.
void DisableInterrupts() {
  MachineMutex().lock();
  ++disabled_depth;
}

void EnableInterrupts() {
  if (disabled_depth == 0) return;
  if (--disabled_depth == 0 && !InInterrupt()) DeliverHeldInterrupt();
  MachineMutex().unlock();
}

InterruptHandler GetVector(uint8_t vector) {
  MachineLock lock;
  return vectors[vector];
}

void SetVector(uint8_t vector, InterruptHandler handler) {
  MachineLock lock;
  vectors[vector] = handler;
}

void CallInterruptHandler(InterruptHandler handler) {
  MachineLock lock;
  RunInInterruptContext(handler, AccessTime());
}

bool InInterrupt() {
  return interrupt_depth > 0;
}
Cycles InterruptTime() {
  return interrupt_time;
}
bool InterruptsDisabledHere() {
  return disabled_depth > 0;
}

void RunInInterruptContext(InterruptHandler handler, Cycles at) {
  if (!handler) return;
  if (interrupt_depth++ == 0) interrupt_time = at;
  handler();
  --interrupt_depth;
}

void ResetVectors(InterruptHandler timer_handler) {
  vectors.fill(nullptr);
  vectors[kTimerVector] = timer_handler;
  interrupt_depth = 0;
}

}  // namespace pc
