#include "gfx/trace_line.h"

#include "gfx/line_walk.h"

namespace gfx {

void TraceLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, EdgePoint* points, uint16_t capacity,
               uint16_t& count) {
  LineWalk walk(x1, y1, x2, y2);
  const uint32_t walk_points = walk.Length() + 1u;
  count = static_cast<uint16_t>(walk_points < capacity ? walk_points : capacity);
  if (count == 0) return;
  // Every step moves along the major axis, and along the minor one when the walk says so.
  const int16_t major_x = walk.XMajor() ? walk.XStep() : 0;
  const int16_t major_y = walk.XMajor() ? 0 : walk.YStep();
  const int16_t minor_x = walk.XMajor() ? 0 : walk.XStep();
  const int16_t minor_y = walk.XMajor() ? walk.YStep() : 0;
  int16_t x = x1;
  int16_t y = y1;
  points[0] = {x, y};
  for (uint16_t k = 1; k < count; ++k) {
    const bool minor_step = walk.Step();
    x = static_cast<int16_t>(x + major_x + (minor_step ? minor_x : 0));
    y = static_cast<int16_t>(y + major_y + (minor_step ? minor_y : 0));
    points[k] = {x, y};
  }
}

}  // namespace gfx
