// How a front end runs the show, the same for each (headless, the window, the page): its pace
// and the keys it types.
#pragma once

#include <cstdint>

#include "frontends/key_script.h"
#include "pc/run_defaults.h"

namespace frontends {

struct RunOptions {
  // Completed frames per second: of virtual time headless, shown at most in the window and the
  // page; 0 lets no time pass at a frame (headless) or shows each as soon as it is done.
  uint32_t frames_per_second = pc::kDefaultFramesPerSecond;
  // Typed at their frames and waits; a wait the script does not answer gets the space bar
  // headless, and waits for the real keyboard in the window and the page.
  KeyScript keys;
};

}  // namespace frontends
