/*
 * Draws a one-pixel textured line by handing the shared walk the TextureLength in force at the
 * call, so set that first.
 */
#include "gfx/textured_line.h"

#include "gfx/texture_length.h"
#include "gfx/textured_walk.h"

namespace gfx {

void DrawTexturedLine(uint16_t texture_offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      uint8_t* destination, const uint8_t* source) {
  DrawTexturedWalk<1>(texture_offset, x1, y1, x2, y2, destination, source, TextureLength,
                      /*draw_start=*/true);
}

}  // namespace gfx
