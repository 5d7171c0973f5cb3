// The textured line walk shared by DrawTexturedLine, DrawThickTexturedLine and
// DrawThickTexturedLines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gfx/line_walk.h"
#include "gfx/pixel_pairs.h"

namespace gfx {

inline constexpr int kLineFractionBits = 5;

template <int kRows, bool kGuarded>
inline void WriteRows(uint8_t* destination, int32_t position, const uint8_t* texels) {
  for (int row = 0; row < kRows; ++row) {
    WritePair<kGuarded>(destination, position + row * kFrameWidth, texels);
  }
}

// Where one step of the walk moves in the frame: along the major axis always, along the minor
// one as well when the walk takes a minor step.
struct FrameMoves {
  int32_t major;
  int32_t minor;
};

inline FrameMoves MovesOf(const LineWalk& walk) {
  const int32_t x_move = walk.XStep();
  const int32_t y_move = walk.YStep() * kFrameWidth;
  return walk.XMajor() ? FrameMoves{x_move, y_move} : FrameMoves{y_move, x_move};
}

// Each point re-reads its texel pair for every row: a source that shares bytes with the
// destination sees the rows already written, as one write after another would.
template <int kRows, bool kGuarded>
void DrawWalkRows(LineWalk walk, int32_t position, bool draw_start, uint16_t step,
                  const uint8_t* texels, uint8_t* destination) {
  const FrameMoves moves = MovesOf(walk);
  if (draw_start) WriteRows<kRows, kGuarded>(destination, position, texels);
  // k x step never reaches 65536 (the step is a quotient by the length), so the 16-bit
  // accumulator never wraps and a wider one gives the same texels.
  uint32_t accumulator = 0;
  for (uint16_t k = 0; k < walk.Length(); ++k) {
    position += moves.major + (walk.Step() ? moves.minor : 0);
    accumulator += step;
    WriteRows<kRows, kGuarded>(destination, position, texels + (accumulator >> kLineFractionBits));
  }
}

template <int kRows>
inline void CopyPairToRows(uint8_t* point, const uint8_t* texels) {
  uint16_t pair;
  std::memcpy(&pair, texels, 2);
  for (int row = 0; row < kRows; ++row) std::memcpy(point + row * kFrameWidth, &pair, 2);
}

// DrawWalkRowsFromApart for a walk along a row or a column, which has no minor steps to count.
template <int kRows>
void DrawStraightRowsFromApart(int32_t major_move, uint16_t length, uint8_t* start, uint16_t step,
                               const uint8_t* texels) {
  uint8_t* point = start;
  uint32_t accumulator = 0;
#pragma GCC unroll 2
  for (uint32_t steps_left = length; steps_left != 0; --steps_left) {
    point += major_move;
    accumulator += step;
    CopyPairToRows<kRows>(point, texels + (accumulator >> kLineFractionBits));
  }
}

// DrawWalkRows<kRows, false> for a source apart from the destination: each pair is read once,
// and the minor steps are counted in closed form, so no step waits on the one before.
template <int kRows>
void DrawWalkRowsFromApart(LineWalk walk, uint8_t* start, bool draw_start, uint16_t step,
                           const uint8_t* texels) {
  const FrameMoves moves = MovesOf(walk);
  const int64_t minor_move = moves.minor;
  if (draw_start) CopyPairToRows<kRows>(start, texels);
  if (walk.Straight()) {
    DrawStraightRowsFromApart<kRows>(moves.major, walk.Length(), start, step, texels);
    return;
  }
  // The minor count in the high half and the texture accumulator in the low half, both
  // advanced by one addition: neither carries into the other (the accumulator stays below
  // 65536, the count below 2^27).
  const uint64_t counts_step = uint64_t{walk.MinorRate()} << 32 | step;
  uint64_t counts = uint64_t{LineWalk::kMinorCountStart} << 32;
  uint8_t* major_point = start;
  // A point is a dozen instructions, which bound the walk more than its stores do: two points
  // a turn share the loop's count and branch.
#pragma GCC unroll 2
  for (uint32_t steps_left = walk.Length(); steps_left != 0; --steps_left) {
    major_point += moves.major;
    counts += counts_step;
    const auto minor_steps = static_cast<int64_t>(counts >> (32 + LineWalk::kMinorRateBits));
    const auto texel = static_cast<uint32_t>(counts) >> kLineFractionBits;
    CopyPairToRows<kRows>(major_point + minor_steps * minor_move, texels + texel);
  }
}

// True when the source frame and the destination frame share no byte.
inline bool FramesApart(const uint8_t* source, const uint8_t* destination) {
  const auto source_address = reinterpret_cast<uintptr_t>(source);
  const auto destination_address = reinterpret_cast<uintptr_t>(destination);
  return source_address >= destination_address + kFrameBytes ||
         destination_address >= source_address + kFrameBytes;
}

// True when `walk`, from (x1, y1) to (x2, y2), passes every test that would drop it whole: both
// ends on the screen, something to draw, every texel inside the source. Sets `step`.
inline bool WalkIsDrawn(const LineWalk& walk, uint16_t texture_offset, int16_t x1, int16_t y1,
                        int16_t x2, int16_t y2, uint16_t length, bool draw_start, uint16_t& step) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return false;
  if (walk.Length() == 0 && !draw_start) return false;
  step = TextureStep(length, kLineFractionBits, walk.Length());
  return TexelsInsideFrame(texture_offset, step, walk.Length(), kLineFractionBits);
}

// Draws the line from (x1, y1) to (x2, y2), each point's texel pair on `kRows` rows from the
// point's own; `draw_start` says whether the start point is drawn too.
template <int kRows>
void DrawTexturedWalk(uint16_t texture_offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      uint8_t* destination, const uint8_t* source, uint16_t length,
                      bool draw_start) {
  uint16_t step = 0;
  if (!WalkIsDrawn(LineWalk(x1, y1, x2, y2), texture_offset, x1, y1, x2, y2, length, draw_start,
                   step)) {
    return;
  }
  const LineWalk walk(x1, y1, x2, y2);
  const int32_t start = y1 * kFrameWidth + x1;
  const uint8_t* texels = source + texture_offset;
  if (!WritesInsideFrame(std::max(x1, x2), std::max(y1, y2), kRows)) {
    DrawWalkRows<kRows, true>(walk, start, draw_start, step, texels, destination);
  } else if (kRows > 1 && FramesApart(source, destination)) {
    // A single row does better on the error term: the plate's lines share one slope, which
    // the branch predictor learns, and it spares the closed form's division.
    DrawWalkRowsFromApart<kRows>(walk, destination + start, draw_start, step, texels);
  } else {
    DrawWalkRows<kRows, false>(walk, start, draw_start, step, texels, destination);
  }
}

}  // namespace gfx
