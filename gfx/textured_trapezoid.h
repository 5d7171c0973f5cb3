// A picture mapped onto a screen rectangle at any scale, drawn into the WorkFrame from the
// Picture.
#pragma once

#include <cstdint>

namespace gfx {

void FillTexturedTrapezoid(int16_t left, int16_t top, int16_t right, int16_t bottom,
                           uint16_t texture_rows, uint16_t texture_length);

}  // namespace gfx
