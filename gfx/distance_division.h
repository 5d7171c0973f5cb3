// Division by a point's distance from the eye, as a multiplication: a divider takes tens of
// cycles, and the ribbon projects 282 points a frame.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

// Distances below this are taken from the table; the effects' points lie 190..520 away.
inline constexpr int32_t kTabledDistances = 1024;

// ceil(2^32 / distance); entry 0 is never read.
inline constexpr std::array<uint64_t, kTabledDistances> kDistanceReciprocals = [] {
  std::array<uint64_t, kTabledDistances> reciprocals{};
  for (uint64_t distance = 1; distance < kTabledDistances; ++distance) {
    reciprocals[distance] = ((uint64_t{1} << 32) + distance - 1) / distance;
  }
  return reciprocals;
}();

// value / distance, truncated toward zero, for a positive distance and |value| <= 2^15. The
// reciprocal's excess over 2^32 / distance adds under 2^-16 to such a quotient, and no quotient
// by a distance below 2^16 has a fraction that close to the next integer.
inline int32_t DivideByDistance(int32_t value, int32_t distance) {
  if (distance >= kTabledDistances) return value / distance;
  const uint64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  const auto quotient = static_cast<int32_t>((magnitude * kDistanceReciprocals[distance]) >> 32);
  return value < 0 ? -quotient : quotient;
}

}  // namespace gfx
