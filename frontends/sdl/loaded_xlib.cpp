/*
 * Resolves Xlib functions by name at run time into a single table, which is handed out whole or
 * not at all.
 */
#include "frontends/sdl/loaded_xlib.h"

#include <dlfcn.h>

namespace frontends {

namespace {

template <typename Call>
bool Find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

const XlibCalls* LookUp() {
  // RTLD_NOLOAD: only the library SDL already loaded, whose connection the window has.
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  static XlibCalls calls;
  const bool found = Find(library, "XSetIOErrorHandler", calls.set_io_error_handler) &&
                     Find(library, "XSetIOErrorExitHandler", calls.set_io_error_exit_handler) &&
                     Find(library, "XInternAtom", calls.intern_atom) &&
                     Find(library, "XGetWindowProperty", calls.get_window_property) &&
                     Find(library, "XFree", calls.free);
  return found ? &calls : nullptr;
}

}  // namespace

const XlibCalls* LoadedXlib() {
  // The lookup runs once, at the first call, and a null result is kept as well: called before SDL
  // has loaded libX11, this would stay null for the rest of the run.
  static const XlibCalls* const calls = LookUp();
  return calls;
}

}  // namespace frontends
