// PNG files read back, both as stored (to check what the writers put in them) and as RGB (to
// compare pictures whatever their colour type).
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct PngPicture {
  // False when the file is missing or not a PNG.
  bool read = false;
  int width = 0;
  int height = 0;
  int color_type = -1;
  std::vector<png_color> palette;
  bool has_phys = false;
  png_uint_32 phys_x = 0;
  png_uint_32 phys_y = 0;
  // The rows as stored: palette indexes for an indexed picture.
  std::vector<uint8_t> pixels;
  // width x height x 3, indexed pictures as their colours.
  std::vector<uint8_t> rgb;

  const uint8_t* Pixel(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
};

PngPicture ReadPng(const std::string& path);

}  // namespace support
