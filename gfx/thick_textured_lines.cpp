#include "gfx/thick_textured_lines.h"

#include <algorithm>
#include <bit>

#include "gfx/textured_walk.h"
#include "gfx/thick_textured_line.h"

namespace gfx {

namespace {

constexpr int kThickRows = 3;
// Rows of a thick line as bits: bit r is the line's own row + r.
constexpr unsigned kAllRows = 0b111;

// A drawn line that is `line` moved `rows_down` rows (-2..2) takes the same walk over the same
// columns and writes rows rows_down .. rows_down + 2 of `line` last: those of its rows that it
// covers, as bits.
unsigned RowsCovered(const ThickLine& line, const ThickLine& later, uint16_t texture_length,
                     const uint8_t* destination) {
  if (later.x1 != line.x1 || later.x2 != line.x2) return 0;
  const int rows_down = later.y1 - line.y1;
  if (later.y2 - line.y2 != rows_down || rows_down < -2 || rows_down > 2) return 0;
  uint16_t step = 0;
  if (!FramesApart(later.source, destination) ||
      !WalkIsDrawn(LineWalk(later.x1, later.y1, later.x2, later.y2), later.texture_offset, later.x1,
                   later.y1, later.x2, later.y2, texture_length,
                   /*draw_start=*/false, step)) {
    return 0;
  }
  return rows_down >= 0 ? (kAllRows << rows_down) & kAllRows : kAllRows >> -rows_down;
}

template <int kRows>
void DrawRows(const LineWalk& walk, uint8_t* first_row, uint16_t step, const uint8_t* texels) {
  DrawWalkRowsFromApart<kRows>(walk, first_row, /*draw_start=*/false, step, texels);
}

// Draws the rows of `line` not in `covered`: they are always one stretch, since every cover
// includes the line's first or its last row.
void DrawUncoveredRows(const ThickLine& line, unsigned covered, uint8_t* destination,
                       uint16_t texture_length) {
  const unsigned uncovered = ~covered & kAllRows;
  if (uncovered == 0) return;
  const LineWalk walk(line.x1, line.y1, line.x2, line.y2);
  uint16_t step = 0;
  if (!WalkIsDrawn(walk, line.texture_offset, line.x1, line.y1, line.x2, line.y2, texture_length,
                   /*draw_start=*/false, step)) {
    return;
  }
  const int first = std::countr_zero(uncovered);
  // The uncovered rows are one stretch from `first`: its length without a population count,
  // which the baseline instruction set lacks.
  const int rows = std::bit_width(uncovered) - first;
  uint8_t* first_row = destination + (line.y1 + first) * kFrameWidth + line.x1;
  const uint8_t* texels = line.source + line.texture_offset;
  if (rows == 1) {
    DrawRows<1>(walk, first_row, step, texels);
  } else if (rows == 2) {
    DrawRows<2>(walk, first_row, step, texels);
  } else {
    DrawRows<3>(walk, first_row, step, texels);
  }
}

// Only a line that the apart-frames path would draw as a whole may leave rows out.
bool MayLeaveRowsOut(const ThickLine& line, const uint8_t* destination) {
  return FramesApart(line.source, destination) &&
         WritesInsideFrame(std::max(line.x1, line.x2), std::max(line.y1, line.y2), kThickRows);
}

}  // namespace

void DrawThickTexturedLines(const ThickLine* lines, uint16_t count, uint8_t* destination,
                            uint16_t texture_length) {
  for (uint16_t index = 0; index < count; ++index) {
    const ThickLine& line = lines[index];
    if (!MayLeaveRowsOut(line, destination)) {
      DrawThickTexturedLine(line.texture_offset, line.x1, line.y1, line.x2, line.y2, destination,
                            line.source, texture_length);
      continue;
    }
    unsigned covered = 0;
    for (uint16_t later = index + 1; later < count && later <= index + 2; ++later) {
      covered |= RowsCovered(line, lines[later], texture_length, destination);
    }
    DrawUncoveredRows(line, covered, destination, texture_length);
  }
}

}  // namespace gfx
