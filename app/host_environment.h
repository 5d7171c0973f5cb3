// What the host's environment gives the machine: its variables, as the DOS environment block
// carries them, and the test hook that takes an allocation away.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/sdl/window_options.h"

namespace app {

// The process's environment, name=value each, in order.
std::vector<std::string> HostEnvironment();
// VGASHOW_FAIL_ALLOCATION=N makes the Nth allocation fail, so that tests can take each block
// away in turn; 0 when unset or not a number.
uint32_t FailingAllocationFromEnvironment();
// The display and the SDL drivers the window is to use.
frontends::WindowEnvironment WindowEnvironmentFromHost();

}  // namespace app
