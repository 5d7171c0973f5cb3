// A horizontal span textured from a source row, TextureLength pixel pairs along it.
#pragma once

#include <cstdint>

namespace gfx {

void DrawTexturedSpan(uint16_t texture_offset, int16_t x1, int16_t x2, int16_t y,
                      uint8_t* destination, const uint8_t* source);

}  // namespace gfx
