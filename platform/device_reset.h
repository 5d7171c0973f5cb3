// The power-on and mode-set states of the devices ResetMachine puts back, one per device.
#pragma once

#include "platform/machine.h"

namespace platform {

void ResetTextScreen();
// What the BIOS text mode set does to the text screen.
void ResetTextModeScreen();
void ResetVideo();
void ResetKeyboard();
void ResetClock(const MachineOptions& options);
void ResetEnvironment(const MachineOptions& options);
void ResetFiles();
void ResetHeap();

}  // namespace platform
