// The devices that live on the machine clock: timer chip, interrupt controller, the BIOS's own
// timer handler, the synthesiser and the sound renderer.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

// Power-on state: clock at 0, timer at its standard rate, vector 8 holding the BIOS handler.
void ResetTimedDevices(const MachineOptions& options);
// Finishes recorded sound (the --wav file); called once on the way out.
void ShutDownTimedDevices();
// The BIOS tick count at 0040:006C, counted by the BIOS's own timer handler.
uint32_t BiosTickCount();

}  // namespace platform
