// The window front end: SDL2 window, audio device and keyboard.
#pragma once

#include <memory>
#include <string>

#include "frontends/sdl/window_options.h"
#include "pc/front_end.h"
#include "pc/machine.h"

namespace frontends {

// Null, with `error` set to one line for the user (starting "vgashow: "), when no window can
// be opened.
// The window onto `machine`, which it shows and whose clock it drives.
std::unique_ptr<pc::FrontEnd> CreateSdlFrontEnd(pc::Machine& machine, const WindowOptions& options,
                                                std::string& error);

}  // namespace frontends
