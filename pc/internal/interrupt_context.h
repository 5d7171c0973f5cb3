// Running handlers as the timer interrupt does. Internal to the timed devices.
#pragma once

#include "pc/interrupts.h"
#include "pc/machine_time.h"

namespace pc {

bool InInterrupt();
Cycles InterruptTime();
// Whether the calling thread has disabled interrupts (the main flow inside a
// DisableInterrupts section).
bool InterruptsDisabledHere();
// Runs `handler` with the clock standing at `at`; nested calls keep the outer time.
void RunInInterruptContext(InterruptHandler handler, Cycles at);
// Every vector empty but vector 8, which gets `timer_handler`.
void ResetVectors(InterruptHandler timer_handler);

}  // namespace pc
