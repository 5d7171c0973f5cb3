// A picture mapped onto a four-cornered shape, drawn into the WorkFrame from the Picture.
#pragma once

#include <cstdint>

namespace gfx {

void FillTexturedQuad(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                      int16_t x4, int16_t y4, uint16_t texture_rows, uint16_t texture_length);

}  // namespace gfx
