// The interrupt flag and the interrupt vectors. Disabling interrupts is the one lock between
// the main flow and the timer interrupt (which a front end may run on its audio thread).
#pragma once

#include <cstdint>

namespace pc {

using InterruptHandler = void (*)();

inline constexpr uint8_t kTimerVector = 8;

void DisableInterrupts();
void EnableInterrupts();
InterruptHandler GetVector(uint8_t vector);
void SetVector(uint8_t vector, InterruptHandler handler);
// Runs a saved handler as the interrupt would; returns when it returns.
void CallInterruptHandler(InterruptHandler handler);

}  // namespace pc
