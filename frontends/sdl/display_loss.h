// The window's X display going away (its server ended, the connection cut). Xlib's own answer
// is to end the process on the spot, with the music playing and the recordings unfinished;
// here the loss is only noted, and the front end ends the run at its next safe point.
#pragma once

#include <SDL2/SDL_video.h>

namespace frontends {

// Watches the display `window` is on; other video systems are left as they are.
void WatchForDisplayLoss(SDL_Window* window);
bool DisplayLost();

}  // namespace frontends
