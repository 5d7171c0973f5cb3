#include "effects/draw_ribbon.h"

#include "effects/ribbon_lines.h"
#include "gfx/frame_buffers.h"
#include "gfx/thick_textured_lines.h"

namespace effects {

namespace {

constexpr int16_t kRestCentreX = 165;
// Line l carries picture row l, its first 316 columns.
constexpr uint16_t kTextureBytesPerLine = 320;
constexpr uint16_t kTextureLength = 158;

}  // namespace

// Lines are drawn top to bottom, later ones over earlier ones where they cross.
void DrawRibbon(int16_t tumble_angle, int16_t swing_angle) {
  const auto centre_x = static_cast<int16_t>(kRestCentreX + RibbonSwingOffset(swing_angle));
  const RibbonFrame frame = TurnRibbonFrame(tumble_angle, centre_x);
  gfx::ThickLine lines[kRibbonLines];
  for (int16_t line = 0; line < kRibbonLines; ++line) {
    const ScreenLine ends = RibbonLineEnds(frame, line);
    lines[line] = {static_cast<uint16_t>(line * kTextureBytesPerLine),
                   ends.from.x,
                   ends.from.y,
                   ends.to.x,
                   ends.to.y,
                   gfx::Picture()};
  }
  gfx::DrawThickTexturedLines(lines, kRibbonLines, gfx::WorkFrame, kTextureLength);
}

}  // namespace effects
