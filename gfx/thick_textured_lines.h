// A batch of thick textured lines drawn in order.
#pragma once

#include <cstdint>

namespace gfx {

// One thick line of a batch: its texture and its ends.
struct ThickLine {
  uint16_t texture_offset;
  int16_t x1;
  int16_t y1;
  int16_t x2;
  int16_t y2;
  const uint8_t* source;
};

// The same pixels as DrawThickTexturedLine on each of `lines` in order, without drawing the rows
// of a line that one of the next two lines overwrites exactly.
void DrawThickTexturedLines(const ThickLine* lines, uint16_t count, uint8_t* destination,
                            uint16_t texture_length);

}  // namespace gfx
