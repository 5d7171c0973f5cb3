#include "gfx/rotation.h"

#include "gfx/angle_tables.h"

namespace gfx {

int16_t RotationAngle = 0;

namespace {

// The remainder alone would index the tables with a negative angle; no caller passes one, so
// reducing into 0..359 changes nothing the show draws.
int16_t TableAngle(int16_t angle) {
  const int16_t remainder = static_cast<int16_t>(angle % 360);
  return remainder < 0 ? static_cast<int16_t>(remainder + 360) : remainder;
}

}  // namespace

RotationFactors RotationFactorsOf(int16_t angle) {
  const int16_t table_angle = TableAngle(angle);
  return {CosTable[table_angle], SinTable[table_angle]};
}

void Rotate(int16_t& x, int16_t& y) {
  Rotate(RotationFactorsOf(RotationAngle), x, y);
}

}  // namespace gfx
