#include "frontends/sdl/display_loss.h"

#include <SDL2/SDL_syswm.h>
#include <atomic>

#include "frontends/sdl/loaded_xlib.h"

namespace frontends {

namespace {

std::atomic<bool> display_lost = false;

int NoteLostDisplay(Display*) {
  display_lost = true;
  return 0;
}

// Returning lets Xlib carry on: every later request on the dead connection fails at once, so
// the window can still be taken down on the way out.
void CarryOnWithoutTheDisplay(Display*, void*) {}

}  // namespace

void WatchForDisplayLoss(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  const XlibCalls* xlib = LoadedXlib();
  if (xlib == nullptr) return;
  xlib->set_io_error_handler(NoteLostDisplay);
  xlib->set_io_error_exit_handler(info.info.x11.display, CarryOnWithoutTheDisplay, nullptr);
}

bool DisplayLost() {
  return display_lost;
}

}  // namespace frontends
