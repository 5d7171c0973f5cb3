// The Xlib calls the window makes on SDL's own X connection, looked up in the libX11 that SDL
// has loaded: the program links no X library, so that it starts where none is installed.
#pragma once

#include <X11/Xlib.h>

namespace frontends {

struct XlibCalls {
  decltype(&XSetIOErrorHandler) set_io_error_handler;
  decltype(&XSetIOErrorExitHandler) set_io_error_exit_handler;
  decltype(&XInternAtom) intern_atom;
  decltype(&XGetWindowProperty) get_window_property;
  decltype(&XFree) free;
};

// Null when no libX11 is loaded, or it lacks one of the calls.
const XlibCalls* LoadedXlib();

}  // namespace frontends
