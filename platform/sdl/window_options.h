// How the window front end shows the screen.
#pragma once

#include <cstdint>

namespace platform {

struct WindowOptions {
  int scale = 0;  // 0: the largest whole-multiple size that fits the desktop
  bool square_pixels = false;
  bool fullscreen = false;
};

}  // namespace platform
