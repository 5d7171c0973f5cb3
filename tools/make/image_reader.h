// Pictures as users hand them in: PNG or JPEG of any size and kind, read into 8-bit RGB with
// alpha laid over black and EXIF rotation applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// The largest picture read, so that a hostile header cannot ask for gigabytes: 64 million
// pixels (8000 x 8000), three times the largest camera pictures of the day.
inline constexpr uint64_t kMaxImagePixels = 64'000'000;

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // row by row, 3 bytes a pixel
};

// A JPEG may be decoded at a fraction of its size (1/2, 1/4, 1/8) when it still covers
// `wanted_width` x `wanted_height` twice over, which is all the show's 320 x 200 needs.
struct ImageRequest {
  int wanted_width = 640;
  int wanted_height = 400;
};

// Reads a PNG or JPEG from memory; `name` is used in the error line. On failure returns false
// with one line in `error` saying what is wrong with the file.
bool DecodeImage(const std::vector<uint8_t>& bytes, const std::string& name,
                 const ImageRequest& request, RgbImage& image, std::string& error);

// The file at `path`, read whole and then decoded.
bool ReadImage(const std::string& path, const ImageRequest& request, RgbImage& image,
               std::string& error);

}  // namespace tools
