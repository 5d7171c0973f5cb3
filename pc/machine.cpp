#include "pc/machine.h"

#include <ctime>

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

uint32_t HostTimeOfDayCentiseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return static_cast<uint32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 +
                               now.tv_nsec / 10000000);
}

}  // namespace pc
