// The window front end: SDL2 window, audio device and keyboard.
#pragma once

#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/sdl/window_options.h"

namespace platform {

// Null, with `error` set to one line for the user (starting "vgashow: "), when no window can
// be opened.
std::unique_ptr<FrontEnd> CreateSdlFrontEnd(const WindowOptions& options, std::string& error);

}  // namespace platform
