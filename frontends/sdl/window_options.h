// How the window front end shows the screen.
#pragma once

#include <cstdint>

#include "frontends/key_script.h"

namespace frontends {

struct WindowOptions {
  int scale = 0;  // 0: the largest whole-multiple size that fits the desktop
  bool square_pixels = false;
  bool fullscreen = false;
  // Completed frames shown per second at most; 0 shows each frame as soon as it is done.
  uint32_t fps = 35;
  // Typed as in a headless run, so a scripted show can be watched; a wait the script does not
  // answer waits for the real keyboard.
  KeyScript keys;
};

}  // namespace frontends
