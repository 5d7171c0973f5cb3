// Packs 64768 bytes the way every stored picture block is packed, for the decoder's tests and
// benchmark: the two smallest absent byte values as escapes, one token per maximal run, then
// the final token A, A, 0, 1.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace gfx {

inline std::vector<uint8_t> PackByTheRules(const std::vector<uint8_t>& unpacked) {
  std::array<bool, 256> present{};
  for (uint8_t value : unpacked) present[value] = true;
  std::vector<uint8_t> escapes;
  for (int value = 0; value < 256 && escapes.size() < 2; ++value) {
    if (!present[value]) escapes.push_back(static_cast<uint8_t>(value));
  }
  const uint8_t long_escape = escapes.at(0);
  const uint8_t short_escape = escapes.at(1);
  std::vector<uint8_t> block = {long_escape, short_escape};
  for (size_t start = 0; start < unpacked.size();) {
    const uint8_t value = unpacked[start];
    size_t end = start;
    while (end < unpacked.size() && unpacked[end] == value) ++end;
    const size_t run = end - start;
    if (run <= 2) {
      block.insert(block.end(), run, value);
    } else if (run <= 255) {
      block.insert(block.end(), {short_escape, value, static_cast<uint8_t>(run)});
    } else {
      block.insert(block.end(), {long_escape, value, static_cast<uint8_t>(run >> 8),
                                 static_cast<uint8_t>(run & 0xFF)});
    }
    start = end;
  }
  block.insert(block.end(), {long_escape, long_escape, 0, 1});
  return block;
}

// A picture with the runs a stored one has: a smooth palette, then rows of bands and
// gradients, with runs from single pixels to a few hundred.
inline std::vector<uint8_t> RepresentativePicture() {
  std::vector<uint8_t> picture(64768);
  for (size_t i = 0; i < 768; ++i) picture[i] = static_cast<uint8_t>((i / 3) % 64);
  for (size_t y = 0; y < 200; ++y) {
    for (size_t x = 0; x < 320; ++x) {
      uint8_t colour;
      if (y < 40) {
        colour = 10;  // sky: runs across rows
      } else if (y < 120) {
        colour = static_cast<uint8_t>(20 + (x / 5 + y / 3) % 60);
      } else {
        colour = static_cast<uint8_t>(80 + ((x * 7 + y * 13) % 97) / 3 * 3 % 150);
      }
      picture[768 + y * 320 + x] = colour;
    }
  }
  return picture;
}

}  // namespace gfx
