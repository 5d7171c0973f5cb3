#include "frontends/sdl/window_title.h"

namespace frontends {

std::string WindowTitle(bool paused, uint32_t volume_percent) {
  std::string title = paused ? "vgashow (paused) - P resume" : "vgashow - P pause";
  title += ", +/- volume " + std::to_string(volume_percent) + "%";
  title += ", F11 full screen, Ctrl+Q quit";
  return title;
}

}  // namespace frontends
