// What the VGA shows, for front ends and tests to read.
#pragma once

#include <cstdint>

#include "pc/screen_view.h"

namespace pc {

uint8_t CurrentVideoMode();
// 256 x (red, green, blue), 6-bit DAC values.
const uint8_t* DacPalette();

}  // namespace pc
