// How the timed devices find one another, defined with them in timed_devices.cpp. Internal.
#pragma once

#include "pc/interrupt_controller.h"
#include "pc/machine_time.h"
#include "pc/sound_renderer.h"
#include "pc/timer_chip.h"

namespace pc {

TimerChip& Timer();
InterruptController& InterruptControl();
// nullptr on a machine without the synthesiser.
SoundRenderer* Sound();

}  // namespace pc
