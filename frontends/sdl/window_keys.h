// The window's own keys, which the show never sees.
#pragma once

#include <SDL2/SDL_keyboard.h>

namespace frontends {

enum class WindowAction {
  // Not one of the window's keys: the show's.
  kNone,
  kQuit,
  kToggleFullscreen,
  kScreenshot,
  kTogglePause,
  kVolumeUp,
  kVolumeDown,
};

WindowAction WindowActionFor(const SDL_Keysym& key);

}  // namespace frontends
