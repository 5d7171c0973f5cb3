/*
 * Joins the title from left to right, giving for instance "vgashow - P pause, +/- volume 80%, F11
 * full screen, Ctrl+Q quit" while the show runs.
 */
#include "frontends/sdl/window_title.h"

namespace frontends {

std::string WindowTitle(const std::string& show_name, bool paused, uint32_t volume_percent,
                        bool ending_after_effect) {
  std::string title = show_name;
  if (ending_after_effect) title += " - Esc: the show ends after this effect";
  title += paused ? " (paused) - P resume" : " - P pause";
  title += ", +/- volume " + std::to_string(volume_percent) + "%";
  title += ", F11 full screen, Ctrl+Q quit";
  return title;
}

}  // namespace frontends
