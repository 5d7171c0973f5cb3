#include "effects/spinning_plate.h"

#include "effects/closing_zoom.h"
#include "gfx/frames.h"
#include "gfx/textured_quad.h"
#include "pc/services/dos_clock.h"
#include "runtime/last_key.h"

namespace effects {

namespace {

constexpr int16_t kFullTurns = 24;
// 197 picture rows over the plate's height, 158 pairs (316 columns) across it.
constexpr uint16_t kPlateTextureRows = 197;
constexpr uint16_t kPlateTextureLength = 158;

// Each turn applies unless its draw out of 0, 1, 2 gave 2.
bool DrawTurnFlag() {
  return pc::RandomBelow(3) != 2;
}

PlateTurns DrawTurns() {
  PlateTurns turns;
  turns.screen = DrawTurnFlag();
  turns.vertical_axis = DrawTurnFlag();
  turns.horizontal_axis = DrawTurnFlag();
  return turns;
}

}  // namespace

void DrawPlate(int16_t spin_angle, PlateTurns turns) {
  const PlateCorners c = ProjectPlateCorners(spin_angle, turns);
  gfx::FillTexturedQuad(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y,
                        kPlateTextureRows, kPlateTextureLength);
}

void SpinningPlate() {
  pc::SeedRandomFromClock();
  int16_t spin_angle = 0;
  PlateTurns turns;
  int16_t completed_turns = 0;
  do {
    gfx::ClearFrame(0, 0);
    DrawPlate(spin_angle, turns);
    gfx::PresentFrame(0, 0);
    if (AdvanceSpinAngle(spin_angle)) {
      turns = DrawTurns();
      ++completed_turns;
    }
  } while (completed_turns < kFullTurns);
  // An Esc read just before the plate must not skip what follows it.
  runtime::LastKey = runtime::kNeutralKey;
  ClosingZoom();
}

}  // namespace effects
