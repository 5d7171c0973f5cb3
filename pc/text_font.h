// The character shapes of the text screen: code page 437 in an 8 x 16 bitmap font.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr int kGlyphCount = 256;
inline constexpr int kGlyphRows = 16;

// One byte per row, top row first; bit 7 is the leftmost pixel. Built from the console font.
extern const uint8_t kTextFont[kGlyphCount][kGlyphRows];

}  // namespace pc
