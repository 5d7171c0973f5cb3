// PNG files of what the screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image {

// Every picture carries its maker in a tEXt chunk ("Software", "vgashow"), so that a frames
// directory's earlier captures are told from anyone else's files of the same names.
inline constexpr char kPngSoftwareMark[] = "tEXtSoftware\0vgashow";

// kReplace truncates a file of that name; kNewOnly takes only a name nobody has taken. Neither
// follows a link at the name to a regular file.
enum class FileCreation { kReplace, kNewOnly };

// An 8-bit indexed PNG in `png` (replacing what it held). `palette` is 256 x (red, green, blue)
// of 8-bit values. With `vga_aspect`, a pHYs chunk gives the 5:6 pixel shape of 320 x 200 on a
// 4:3 monitor. False only when memory runs out.
bool EncodeIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* palette,
                      bool vga_aspect, std::vector<uint8_t>& png);

// Encoded PNG bytes as the file `path`. Returns false, with errno saying why, when the file
// cannot be written; nothing is left then.
bool WritePngFile(const std::string& path, const std::vector<uint8_t>& png,
                  FileCreation creation = FileCreation::kReplace);

// EncodeIndexedPng, then WritePngFile.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* palette, bool vga_aspect,
                     FileCreation creation = FileCreation::kReplace);
// An 8-bit RGB PNG, rows of width x 3 bytes. With `text_mode_aspect`, a pHYs chunk gives the
// 20:27 pixel shape of the 720 x 400 text screen on a 4:3 monitor.
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 bool text_mode_aspect = false, FileCreation creation = FileCreation::kReplace);
// An 8-bit RGBA PNG, rows of width x 4 bytes, square pixels.
bool WriteRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace image
