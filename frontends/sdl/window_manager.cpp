#include "frontends/sdl/window_manager.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>

#include "frontends/sdl/loaded_xlib.h"

namespace frontends {

// An X window manager that follows the desktop conventions names its own window on the root
// window; Wayland compositors and the other systems SDL drives always manage their windows.
bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  const XlibCalls* xlib = LoadedXlib();
  if (xlib == nullptr) return true;
  Display* display = info.info.x11.display;
  const Atom check = xlib->intern_atom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long bytes_after = 0;
  unsigned char* value = nullptr;
  const int status =
      xlib->get_window_property(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                &type, &format, &items, &bytes_after, &value);
  const bool found = status == Success && type == XA_WINDOW && items == 1;
  if (value != nullptr) xlib->free(value);
  return found;
}

}  // namespace frontends
