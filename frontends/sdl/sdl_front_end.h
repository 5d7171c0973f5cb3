// The window front end: SDL2 window, audio device and keyboard.
#pragma once

#include <memory>
#include <string>

#include "frontends/run_options.h"
#include "frontends/sdl/window_options.h"
#include "pc/front_end.h"
#include "pc/machine.h"

namespace frontends {

// Null, with `error` set to one line for the user (starting "vgashow: "), when no window can
// be opened.
// The window onto `machine`, which it shows and whose clock it drives, at the pace and with the
// keys of `run`.
std::unique_ptr<pc::FrontEnd> CreateSdlFrontEnd(pc::Machine& machine, const WindowOptions& options,
                                                const RunOptions& run, std::string& error);

}  // namespace frontends
