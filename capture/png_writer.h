// PNG files of what the screen shows, through libpng.
#pragma once

#include <cstdint>
#include <string>

namespace capture {

// kReplace truncates a file of that name; kNewOnly takes only a name nobody has taken. Neither
// follows a link at the name to a regular file.
enum class FileCreation { kReplace, kNewOnly };

// An 8-bit indexed PNG. `dac_palette` is 256 x (red, green, blue) of 6-bit values. With
// `vga_aspect`, a pHYs chunk gives the 5:6 pixel shape of 320 x 200 on a 4:3 monitor.
// Returns false, with errno saying why, when the file cannot be written; nothing is left then.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* dac_palette, bool vga_aspect,
                     FileCreation creation = FileCreation::kReplace);
// An 8-bit RGB PNG, rows of width x 3 bytes. With `text_mode_aspect`, a pHYs chunk gives the
// 20:27 pixel shape of the 720 x 400 text screen on a 4:3 monitor.
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 bool text_mode_aspect = false, FileCreation creation = FileCreation::kReplace);
// An 8-bit RGBA PNG, rows of width x 4 bytes, square pixels.
bool WriteRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace capture
