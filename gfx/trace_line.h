// The points of a line's walk, recorded for the fills' edges.
#pragma once

#include <cstdint>

namespace gfx {

struct EdgePoint {
  int16_t x;
  int16_t y;
};

// `points` has room for `capacity` points; a longer walk records only its first `capacity`.
void TraceLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, EdgePoint* points, uint16_t capacity,
               uint16_t& count);

}  // namespace gfx
