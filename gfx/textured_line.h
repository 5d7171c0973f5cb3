// A one-pixel line textured from a source row: every write copies a pair of adjacent source
// pixels, TextureLength pairs along the line.
#pragma once

#include <cstdint>

namespace gfx {

void DrawTexturedLine(uint16_t texture_offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      uint8_t* destination, const uint8_t* source);

}  // namespace gfx
