// The power-on and mode-set states of the devices ResetMachine puts back, one per device.
#pragma once

#include "pc/machine.h"

namespace pc {

void ResetTextScreen();
// What the BIOS text mode set does to the text screen.
void ResetTextModeScreen();
void ResetVideo();
void ResetKeyboard();
void ResetClock(const MachineOptions& options);
void ResetEnvironment(const MachineOptions& options);
void ResetFiles();
void ResetHeap();
void ResetPulledSound();

}  // namespace pc
