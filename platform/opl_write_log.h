// Every register write that reaches the OPL2, with the machine-clock cycle at which it is heard.
// Only a machine with the synthesiser has one to watch.
#pragma once

#include <cstdint>

#include "platform/machine_time.h"

namespace platform {

using OplWriteObserver = void (*)(Cycles when, uint8_t reg, uint8_t value, void* context);

// One observer at a time; nullptr stops observing. Kept across machine resets.
void SetOplWriteObserver(OplWriteObserver observer, void* context);

}  // namespace platform
