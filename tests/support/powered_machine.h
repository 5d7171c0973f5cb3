// A machine for tests that power one on and use it through the system's procedures: each call
// builds a fresh one and installs it in place of the one before.
#pragma once

#include "pc/machine.h"

namespace support {

pc::Machine& PowerOn(const pc::MachineOptions& options = {});

}  // namespace support
