// The characters of the PC's code page 437, as Unicode code points.
#pragma once

#include <array>

namespace tools {

// Code 0 stands for no character; 1-31 and 127 are the PC's graphic symbols, not controls.
extern const std::array<char32_t, 256> kCodePage437;

}  // namespace tools
