// A machine for tests that power one on and use it through the system's procedures: each call
// builds a fresh one and installs it in place of the one before.
#pragma once

#include <functional>

#include "pc/machine.h"

namespace support {

pc::Machine& PowerOn(const pc::MachineOptions& options = {});

// In a death test's child: runs `run` on `machine` as the program's entry runs the show, with a
// pc::Process of its own watching the signals, then exits with the code the run ended with.
[[noreturn]] void RunAsProgram(pc::Machine& machine, const std::function<void()>& run);

}  // namespace support
