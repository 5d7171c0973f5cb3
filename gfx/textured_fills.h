// A picture mapped onto a four-cornered shape, or onto a screen rectangle at any scale. Both
// draw into the WorkFrame from the Picture.
#pragma once

#include <cstdint>

namespace gfx {

void FillTexturedQuad(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                      int16_t x4, int16_t y4, uint16_t texture_rows, uint16_t texture_length);
void FillTexturedTrapezoid(int16_t left, int16_t top, int16_t right, int16_t bottom,
                           uint16_t texture_rows, uint16_t texture_length);

}  // namespace gfx
