// What the VGA shows, for front ends and tests to read.
#pragma once

#include <cstdint>

namespace pc {

uint8_t CurrentVideoMode();
// 256 x (red, green, blue), 6-bit DAC values.
const uint8_t* DacPalette();

// A 6-bit DAC value as 8 bits: 63 becomes 255 (a plain shift would leave white grey).
constexpr uint8_t WidenDacValue(uint8_t value) {
  return static_cast<uint8_t>((value * 255 + 31) / 63);
}

}  // namespace pc
