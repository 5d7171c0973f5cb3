#include "gfx/line_walk.h"
#include "gfx/textured_lines.h"

namespace gfx {

void TraceLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, EdgePoint* points, uint16_t capacity,
               uint16_t& count) {
  LineWalk walk(x1, y1, x2, y2);
  const uint32_t walk_points = walk.Length() + 1u;
  count = static_cast<uint16_t>(walk_points < capacity ? walk_points : capacity);
  if (count == 0) return;
  int16_t& major = walk.XMajor() ? x1 : y1;
  int16_t& minor = walk.XMajor() ? y1 : x1;
  const int16_t major_step = walk.XMajor() ? walk.XStep() : walk.YStep();
  const int16_t minor_step = walk.XMajor() ? walk.YStep() : walk.XStep();
  points[0] = {x1, y1};
  for (uint16_t k = 1; k < count; ++k) {
    major = static_cast<int16_t>(major + major_step);
    if (walk.Step()) minor = static_cast<int16_t>(minor + minor_step);
    points[k] = {x1, y1};
  }
}

}  // namespace gfx
