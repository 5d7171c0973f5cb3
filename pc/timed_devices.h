// The devices that live on the machine clock: timer chip, interrupt controller, the BIOS's own
// timer handler, the synthesiser and the sound renderer.
#pragma once

#include <cstdint>

#include "pc/machine.h"

namespace pc {

// Power-on state: clock at 0, timer at its standard rate, vector 8 holding the BIOS handler.
void ResetTimedDevices(const MachineOptions& options);
// Finishes recorded sound (the --wav file); called once on the way out.
void ShutDownTimedDevices();

}  // namespace pc
