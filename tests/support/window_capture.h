// The real window as the X server shows it, taken with ImageMagick's import.
#pragma once

#include <SDL2/SDL_video.h>

#include <string>

#include "tests/support/png_reading.h"

namespace support {

// Set in the environment of a test running on its own Xvfb server.
inline constexpr char kUnderTestXServer[] = "VGASHOW_TEST_XVFB";

// True when the test runs on its own X server (xvfb-run) and can open windows there.
bool HaveXDisplay();
// The window the front end opened last.
SDL_Window* NewestSdlWindow();
// Reads back the window whose title starts with `title`; false while there is none.
bool CaptureWindowTitled(const std::string& title, const std::string& path, PngPicture& image);
// Reads back `window` as the X server shows it; false when import fails.
bool CaptureWindow(SDL_Window* window, const std::string& path, PngPicture& image);

}  // namespace support
