#include "pc/machine.h"

#include "pc/internal/device_reset.h"
#include "pc/sound_volume.h"
#include "pc/timed_devices.h"

namespace pc {

namespace {
MachineOptions current_options;
}  // namespace

void ResetMachine(const MachineOptions& options) {
  current_options = options;
  SetSoundVolume(options.volume_percent);
  ResetTimedDevices(options);
  ResetVideo();
  ResetKeyboard();
  ResetClock(options);
  ResetEnvironment(options);
  ResetFiles();
  ResetHeap();
}

const MachineOptions& CurrentMachineOptions() {
  return current_options;
}

}  // namespace pc
