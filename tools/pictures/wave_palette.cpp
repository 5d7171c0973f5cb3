/*
 * Fills the shared palette ramp by ramp at the offsets wave_palette.h sets, with entry 0 black.
 */
#include "tools/pictures/wave_palette.h"
#include "tools/pictures/pictures.h"

namespace tools {

void SetWavePalette(Canvas& canvas) {
  canvas.SetRamp(kSky, 16, {3, 0, 10}, {22, 4, 30});
  canvas.SetRamp(kSky + 16, 16, {24, 4, 30}, {52, 8, 24});
  canvas.SetRamp(kSky + 32, 16, {54, 12, 18}, {63, 44, 10});
  canvas.SetRamp(kSun, kSunCount, {63, 30, 4}, {63, 63, 40});
  canvas.SetRamp(kSea, kSeaCount / 2, {1, 2, 10}, {6, 12, 30});
  canvas.SetRamp(kSea + kSeaCount / 2, kSeaCount / 2, {8, 14, 32}, {20, 40, 48});
  canvas.SetRamp(kHills, kHillsCount, {6, 0, 12}, {26, 8, 36});
  const Rgb wheel[] = {{4, 8, 40},  {0, 44, 56}, {10, 56, 20}, {60, 56, 8},
                       {62, 20, 4}, {50, 4, 40}, {4, 8, 40}};
  // Ramps start 10 entries apart but hold 11, so neighbours share a colour. The last one ends at
  // 113 + 60 = 173, one past the wheel and below kGrid, repeating the first colour.
  for (int step = 0; step < 6; ++step)
    canvas.SetRamp(kPlasma + step * (kPlasmaCount / 6), kPlasmaCount / 6 + 1, wheel[step],
                   wheel[step + 1]);
  canvas.SetRamp(kGrid, kGridCount, {20, 0, 24}, {63, 30, 63});
  canvas.SetRamp(kFloor, kFloorCount, {1, 0, 4}, {10, 2, 16});
  canvas.SetColor(0, {0, 0, 0});
}

}  // namespace tools
