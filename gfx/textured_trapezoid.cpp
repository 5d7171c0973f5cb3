#include "gfx/textured_trapezoid.h"

#include <cstdlib>

#include "gfx/frame_buffers.h"
#include "gfx/pixel_pairs.h"
#include "gfx/texture_length.h"
#include "gfx/textured_span.h"

namespace gfx {

namespace {

// The row step counts 1/200 of a texture row per screen row.
constexpr int32_t kRowUnits = 200;

int16_t RowStep(int16_t top, int16_t bottom, uint16_t texture_rows) {
  const int32_t rows = std::abs(static_cast<int32_t>(static_cast<int16_t>(top - bottom)));
  if (rows == 0) return 0;
  const auto scaled_rows = static_cast<int16_t>(texture_rows * kRowUnits);
  return static_cast<int16_t>(scaled_rows / rows);
}

// Rounds down, as the texture row is defined, also for a row step that wrapped negative.
int32_t FloorDivide(int32_t value, int32_t divisor) {
  const int32_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

// One span per screen row, texture rows 0..texture_rows spread from top to bottom. Rows are
// compared unsigned, so top > bottom draws nothing; rows below the screen are the span's to
// drop, so the walk stops at the last screen row.
void FillTexturedTrapezoid(int16_t left, int16_t top, int16_t right, int16_t bottom,
                           uint16_t texture_rows, uint16_t texture_length) {
  TextureLength = texture_length;
  const int16_t row_step = RowStep(top, bottom, texture_rows);
  const auto first_row = static_cast<uint16_t>(top);
  const auto last_row = static_cast<uint16_t>(bottom);
  const uint16_t last_drawn_row = last_row < kFrameHeight ? last_row : kFrameHeight - 1;
  for (uint32_t y = first_row; y <= last_drawn_row; ++y) {
    const int32_t texture_row =
        FloorDivide(row_step * static_cast<int32_t>(y - first_row), kRowUnits);
    const auto texture_offset = static_cast<uint16_t>(texture_row * kFrameWidth);
    DrawTexturedSpan(texture_offset, left, right, static_cast<int16_t>(y), WorkFrame, Picture());
  }
  TextureLength = kTextureLengthBetweenFills;
}

}  // namespace gfx
