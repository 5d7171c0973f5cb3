// PNG files read back as RGB, to compare what the window showed with what was meant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontends {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width x height x 3

  const uint8_t* Pixel(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
};

// False when the file is missing or not a PNG; indexed files come back as their colours.
bool ReadPngAsRgb(const std::string& path, RgbImage& image);

}  // namespace frontends
