// How the window front end shows the screen.
#pragma once

#include <cstdint>
#include <string>

#include "pc/run_defaults.h"

namespace frontends {

// What the environment says of the display and of SDL's drivers; empty when unset.
struct WindowEnvironment {
  std::string display;
  std::string wayland_display;
  // SDL_VIDEODRIVER, SDL_RENDER_DRIVER: drivers the user named.
  std::string video_driver;
  std::string render_driver;
  // SDL_FRAMEBUFFER_ACCELERATION was given, so the user's word on it stands.
  bool framebuffer_acceleration_given = false;
};

struct WindowOptions {
  int scale = 0;  // 0: the largest whole-multiple size that fits the desktop
  bool square_pixels = false;
  bool fullscreen = false;
  WindowEnvironment environment;
  // The machine's output rate, and whether the audio device pulls the sound (and with it the
  // machine's clock) or the wall clock drives it.
  uint32_t sound_rate_hz = pc::kDefaultSoundRateHz;
  bool sound_pulled_by_device = false;
  // The show's name, from its stream, leading the window's title.
  std::string show_name = "vgashow";
};

}  // namespace frontends
