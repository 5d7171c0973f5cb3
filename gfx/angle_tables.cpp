/*
 * Computes the shared sine, cosine and wobble tables, which read as zero until their builders have
 * run.
 */
#include "gfx/angle_tables.h"

#include <cmath>
#include <numbers>

namespace gfx {

int16_t SinTable[kAngleTableEntries];
int16_t CosTable[kAngleTableEntries];
int16_t WobbleTable[kAngleTableEntries];

namespace {

// std::round rounds halves away from zero, as the tables were built.
int16_t Rounded(double value) {
  return static_cast<int16_t>(std::round(value));
}

}  // namespace

void BuildAngleTables() {
  // Entries past 359 repeat the circle, so an angle up to 500 needs no reduction: SinTable[450] is
  // 256, like SinTable[90].
  for (int i = 0; i < kAngleTableEntries; ++i) {
    const double angle = (i / 180.0) * std::numbers::pi;
    SinTable[i] = Rounded(256 * std::sin(angle));
    CosTable[i] = Rounded(256 * std::cos(angle));
  }
}

void BuildWobbleTable(double multiplier, double divisor) {
  for (int i = 0; i < kAngleTableEntries; ++i) {
    WobbleTable[i] = Rounded(std::sin(i * std::numbers::pi / 90) * multiplier / divisor);
  }
}

}  // namespace gfx
