// The one lock of the machine ("interrupts disabled") and the clocks the bus reads. Internal to
// the timed devices.
#pragma once

#include <mutex>

#include "platform/machine_time.h"

namespace platform {

std::recursive_mutex& MachineMutex();

// Holds the machine for the bus, the devices or the audio thread without touching the
// interrupt flag.
class MachineLock {
 public:
  MachineLock() : guard_(MachineMutex()) {}

 private:
  std::lock_guard<std::recursive_mutex> guard_;
};

// The bus clock at the current access: the tick's due time inside a handler, else the main
// flow's clock.
Cycles AccessTime();
// When a register write made now is heard: as AccessTime, except that a main-flow write while
// an audio device pulls the sound is heard at the device's position.
Cycles SoundTime();
// Moves the main flow's clock on by one bus access (not inside a handler).
void ChargePortAccess();

}  // namespace platform
