// A line three rows thick textured from a source row: every write copies a pair of adjacent
// source pixels.
#pragma once

#include <cstdint>

namespace gfx {

void DrawThickTexturedLine(uint16_t texture_offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           uint8_t* destination, const uint8_t* source, uint16_t texture_length);

}  // namespace gfx
