// Whether a window manager runs on the window's display: without one, nothing acts on a request
// for full screen, and the window has to cover the display itself.
#pragma once

#include <SDL2/SDL_video.h>

namespace frontends {

bool HasWindowManager(SDL_Window* window);

}  // namespace frontends
