// The one lock of the machine ("interrupts disabled"): the main flow, the devices and an audio
// thread hold it to touch the machine's state.
#pragma once

#include <mutex>

namespace pc {

// The installed machine's mutex.
std::recursive_mutex& MachineMutex();

// Holds the machine for the bus, the devices or the audio thread without touching the
// interrupt flag.
class MachineLock {
 public:
  MachineLock() : guard_(MachineMutex()) {}

 private:
  std::lock_guard<std::recursive_mutex> guard_;
};

}  // namespace pc
