// How the timed devices find one another. Internal to them.
#pragma once

#include "platform/interrupt_controller.h"
#include "platform/machine_time.h"
#include "platform/sound_renderer.h"
#include "platform/timer_chip.h"

namespace platform {

TimerChip& Timer();
InterruptController& InterruptControl();
// nullptr on a machine without the synthesiser.
SoundRenderer* Sound();

// Clocks back to 0; `pulled`: an audio device moves the devices' time (PullSound).
void ResetMachineClocks(bool pulled, uint32_t rate_hz);
bool SoundPulledByDevice();
// EnableInterrupts on the main flow: a tick held meanwhile runs now.
void DeliverHeldInterrupt();

}  // namespace platform
