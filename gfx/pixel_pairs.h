// What the textured primitives share: the screen test, the texture step, and the pair write
// that keeps every byte inside a 64000-byte frame.
#pragma once

#include <cstdint>
#include <cstring>

#include "gfx/frame_buffers.h"
#include "gfx/major_length_division.h"

namespace gfx {

inline constexpr int16_t kFrameWidth = 320;
inline constexpr int16_t kFrameHeight = 200;

// What TextureLength holds between the fills: 316 pixels, all but 4 of a picture row.
inline constexpr uint16_t kTextureLengthBetweenFills = 158;

inline bool OnScreen(int16_t x, int16_t y) {
  return x >= 0 && x < kFrameWidth && y >= 0 && y < kFrameHeight;
}

// The accumulator step that spreads `length` pixel pairs over `major_length` steps, with
// `fraction_bits` fractional bits; the product wraps in 16 bits before the division. Both
// ends are on the screen, so the table can divide.
inline uint16_t TextureStep(uint16_t length, int fraction_bits, uint16_t major_length) {
  if (major_length == 0) return 0;
  const auto pairs_scaled = static_cast<uint16_t>(length << (fraction_bits + 1));
  return static_cast<uint16_t>(DivideByMajor(pairs_scaled, major_length));
}

// True when every texel pair of a walk lies inside a 64000-byte source frame. The accumulator
// never wraps (k x step <= (length scaled) < 65536), so the last point reads the farthest.
inline bool TexelsInsideFrame(uint16_t texture_offset, uint16_t step, uint16_t major_length,
                              int fraction_bits) {
  const uint32_t last_texel = (static_cast<uint32_t>(step) * major_length) >> fraction_bits;
  return texture_offset + last_texel + 1 < kFrameBytes;
}

// True when a walk inside the box up to (max_x, max_y), writing `rows` rows from each point,
// cannot write past the frame. A pair at x = 319 spills onto the first pixel of the next row,
// which is still inside the frame; only bytes beyond its 64000 need the guarded write.
inline bool WritesInsideFrame(int16_t max_x, int16_t max_y, int rows) {
  const int32_t last_byte = (max_y + rows - 1) * kFrameWidth + max_x + 1;
  return last_byte < kFrameBytes;
}

// Copies the texel pair to `position` and the byte after it. Guarded, the bytes that would
// fall past the frame are dropped.
template <bool kGuarded>
inline void WritePair(uint8_t* destination, int32_t position, const uint8_t* texels) {
  if constexpr (kGuarded) {
    if (position < kFrameBytes) destination[position] = texels[0];
    if (position + 1 < kFrameBytes) destination[position + 1] = texels[1];
  } else {
    std::memmove(destination + position, texels, 2);
  }
}

}  // namespace gfx
