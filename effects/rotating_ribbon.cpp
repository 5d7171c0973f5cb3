/*
 * Clears, draws and presents frames from one RibbonMotion until its swings are complete, then runs
 * the closing zoom.
 */
#include "effects/rotating_ribbon.h"

#include "effects/closing_zoom.h"
#include "effects/draw_ribbon.h"
#include "effects/ribbon_lines.h"
#include "gfx/angle_tables.h"
#include "gfx/frames.h"
#include "runtime/last_key.h"

namespace effects {

void RotatingRibbon() {
  if (runtime::LastKey == runtime::kEscKey) return;
  RibbonMotion motion;
  // RibbonLineEnds reads the wobble for each line, so the table comes before the first frame.
  gfx::BuildWobbleTable(30, 1.5);
  do {
    gfx::ClearFrame(0, 0);
    DrawRibbon(motion.tumble_angle, motion.swing_angle);
    gfx::PresentFrame(0, 0);
  } while (AdvanceRibbon(motion));
  ClosingZoom();
}

}  // namespace effects
