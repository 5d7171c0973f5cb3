// The textured line walk shared by DrawTexturedLine and DrawThickTexturedLine.
#pragma once

#include <algorithm>
#include <cstdint>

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

template <int kRows, bool kGuarded>
void DrawWalkRows(LineWalk walk, int32_t position, bool draw_start, uint16_t step,
                  const uint8_t* texels, uint8_t* destination) {
  const int32_t minor_move = walk.XMajor() ? walk.YStep() * kFrameWidth : walk.XStep();
  const int32_t major_move = walk.XMajor() ? walk.XStep() : walk.YStep() * kFrameWidth;
  if (draw_start) WriteRows<kRows, kGuarded>(destination, position, texels);
  // k x step never reaches 65536 (the step is a quotient by the length), so the 16-bit
  // accumulator never wraps and a wider one gives the same texels.
  uint32_t accumulator = 0;
  for (uint16_t k = 0; k < walk.Length(); ++k) {
    position += major_move + (walk.Step() ? minor_move : 0);
    accumulator += step;
    WriteRows<kRows, kGuarded>(destination, position, texels + (accumulator >> kLineFractionBits));
  }
}

// Draws the line from (x1, y1) to (x2, y2), each point's texel pair on `kRows` rows from the
// point's own; `draw_start` says whether the start point is drawn too.
template <int kRows>
void DrawTexturedWalk(uint16_t texture_offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      uint8_t* destination, const uint8_t* source, uint16_t length,
                      bool draw_start) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return;
  const LineWalk walk(x1, y1, x2, y2);
  if (walk.Length() == 0 && !draw_start) return;
  const uint16_t step = TextureStep(length, kLineFractionBits, walk.Length());
  if (!TexelsInsideFrame(texture_offset, step, walk.Length(), kLineFractionBits)) return;
  const int32_t start = y1 * kFrameWidth + x1;
  const uint8_t* texels = source + texture_offset;
  if (WritesInsideFrame(std::max(x1, x2), std::max(y1, y2), kRows)) {
    DrawWalkRows<kRows, false>(walk, start, draw_start, step, texels, destination);
  } else {
    DrawWalkRows<kRows, true>(walk, start, draw_start, step, texels, destination);
  }
}

}  // namespace gfx
