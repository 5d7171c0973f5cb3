// Pictures of the tests' own making, written as users would hand them in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// width x height RGB: smooth colour gradients with fine noise on them, like a photograph.
std::vector<uint8_t> PhotoLike(int width, int height, uint32_t seed);
// width x height RGB: flat shapes and the word "VGA" in block letters, like a drawing.
std::vector<uint8_t> DrawingWithText(int width, int height);

// A baseline JPEG of `rgb`; with `orientation` other than 1, an EXIF block that says so.
bool WriteJpeg(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
               int orientation = 1, int quality = 90);

// How a JPEG stores a printer's four inks: plainly, or as Adobe's programs do (each ink
// inverted, with their marker), in CMYK or in YCCK.
enum class JpegInks { kCmyk, kAdobeCmyk, kAdobeYcck };

// A JPEG of `rgb` in inks (the naive model: black takes what no colour needs), quality 100.
bool WriteInkJpeg(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                  JpegInks inks);

}  // namespace support
