// Integer trigonometry in whole degrees, 8 fractional bits (256 = 1.0).
#pragma once

#include <cstdint>

namespace gfx {

inline constexpr int kAngleTableEntries = 501;

extern int16_t SinTable[kAngleTableEntries];
extern int16_t CosTable[kAngleTableEntries];
extern int16_t WobbleTable[kAngleTableEntries];

void BuildAngleTables();
// Entry i = round(sin(2i degrees) x multiplier / divisor), halves away from zero.
void BuildWobbleTable(double multiplier, double divisor);

}  // namespace gfx
