/*
 * Draws a line through the shared walk, each point covering its own row and the two below.
 */
#include "gfx/thick_textured_line.h"

#include "gfx/textured_walk.h"

namespace gfx {

void DrawThickTexturedLine(uint16_t texture_offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           uint8_t* destination, const uint8_t* source, uint16_t texture_length) {
  // The start point is skipped, so a line whose ends coincide draws nothing.
  DrawTexturedWalk<3>(texture_offset, x1, y1, x2, y2, destination, source, texture_length,
                      /*draw_start=*/false);
}

}  // namespace gfx
