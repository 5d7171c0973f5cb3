// PNG files of what the screen shows, through libpng.
#pragma once

#include <cstdint>
#include <string>

namespace capture {

// An 8-bit indexed PNG. `dac_palette` is 256 x (red, green, blue) of 6-bit values. With
// `vga_aspect`, a pHYs chunk gives the 5:6 pixel shape of 320 x 200 on a 4:3 monitor.
// Returns false, with errno-style detail printed by the caller, when the file cannot be written.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* dac_palette, bool vga_aspect);
// An 8-bit RGB PNG, rows of width x 3 bytes. With `text_mode_aspect`, a pHYs chunk gives the
// 20:27 pixel shape of the 720 x 400 text screen on a 4:3 monitor.
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 bool text_mode_aspect = false);
// An 8-bit RGBA PNG, rows of width x 4 bytes, square pixels.
bool WriteRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace capture
