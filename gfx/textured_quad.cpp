#include "gfx/textured_quad.h"

#include "gfx/frame_buffers.h"
#include "gfx/pixel_pairs.h"
#include "gfx/texture_length.h"
#include "gfx/textured_line.h"
#include "gfx/trace_line.h"

namespace gfx {

namespace {

// An edge longer than this keeps only its first points; the plate's edges stay under 90.
constexpr uint16_t kEdgeCapacity = 250;

EdgePoint LeftEdgePoints[kEdgeCapacity];
EdgePoint RightEdgePoints[kEdgeCapacity];

// The row accumulator counts 1/200 of a texture row, the partner index 1/100 of a list entry.
constexpr uint16_t kRowUnits = 200;
constexpr uint16_t kPartnerUnits = 100;

}  // namespace

// One textured line per point of the longer edge (P1-P4 or P2-P3, the right one on a tie),
// each from the left edge to the right edge, its partner point spread evenly along the other.
void FillTexturedQuad(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                      int16_t x4, int16_t y4, uint16_t texture_rows, uint16_t texture_length) {
  TextureLength = texture_length;
  uint16_t left_count = 0;
  uint16_t right_count = 0;
  TraceLine(x1, y1, x4, y4, LeftEdgePoints, kEdgeCapacity, left_count);
  TraceLine(x2, y2, x3, y3, RightEdgePoints, kEdgeCapacity, right_count);
  const bool walk_left = left_count > right_count;
  const EdgePoint* walked = walk_left ? LeftEdgePoints : RightEdgePoints;
  const EdgePoint* partners = walk_left ? RightEdgePoints : LeftEdgePoints;
  const uint16_t walked_count = walk_left ? left_count : right_count;
  const uint16_t partner_count = walk_left ? right_count : left_count;
  const auto row_step =
      static_cast<uint16_t>(static_cast<uint16_t>(texture_rows * kRowUnits) / walked_count);
  const auto partner_step = static_cast<uint16_t>(partner_count * kPartnerUnits / walked_count);
  uint16_t row_accumulator = 0;
  uint16_t partner_index = 0;
  for (uint16_t i = 0; i < walked_count; ++i) {
    const auto texture_offset = static_cast<uint16_t>(row_accumulator / kRowUnits * kFrameWidth);
    const EdgePoint& walked_point = walked[i];
    const EdgePoint& partner_point = partners[partner_index / kPartnerUnits];
    const EdgePoint& left = walk_left ? walked_point : partner_point;
    const EdgePoint& right = walk_left ? partner_point : walked_point;
    DrawTexturedLine(texture_offset, left.x, left.y, right.x, right.y, WorkFrame, Picture());
    partner_index = static_cast<uint16_t>(partner_index + partner_step);
    row_accumulator = static_cast<uint16_t>(row_accumulator + row_step);
  }
  TextureLength = kTextureLengthBetweenFills;
}

}  // namespace gfx
