// Colour reduction of fitted screens to the show's palette: entry 0 black, the other colours
// chosen by libimagequant, with dithering as asked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Two of the 256 byte values must stay unused for the packing's escapes, and the palette's own
// bytes are all below 64: so black and at most 253 colours more.
inline constexpr int kMostColours = 253;

struct Reduction {
  int colours = kMostColours;  // besides black
  float dither = 0;            // 0 none .. 1 full Floyd-Steinberg
};

struct ReducedScreens {
  std::array<uint8_t, 768> palette{};        // 6-bit DAC values, entry 0 black
  std::vector<std::vector<uint8_t>> pixels;  // 64000 palette indices for each screen
};

// One palette for all `screens` (320 x 200 RGB each), so that pictures the show displays with
// one palette share it. False with `error` when the quantiser fails.
bool ReduceScreens(const std::vector<const std::vector<uint8_t>*>& screens,
                   const Reduction& reduction, ReducedScreens& reduced, std::string& error);

}  // namespace tools
