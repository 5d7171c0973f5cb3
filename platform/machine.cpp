/*
 * Stores the new options before resetting the devices one after another, so the current options
 * already match the machine being set up.
 */
#include "platform/machine.h"

#include "platform/device_reset.h"
#include "platform/timed_devices.h"

namespace platform {

namespace {
MachineOptions current_options;
}  // namespace

void ResetMachine(const MachineOptions& options) {
  current_options = options;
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

}  // namespace platform
