// Division by the major length of a line between on-screen ends, as a multiplication: a divider
// takes tens of cycles, and every drawn line needs two quotients by its length.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

// Both ends on the screen: the major length is at most 319.
inline constexpr uint16_t kLongestOnScreenMajor = 319;

inline constexpr int kMajorReciprocalBits = 38;

// ceil(2^38 / length); entry 0 is never read.
inline constexpr std::array<uint64_t, kLongestOnScreenMajor + 1> kMajorReciprocals = [] {
  std::array<uint64_t, kLongestOnScreenMajor + 1> reciprocals{};
  for (uint64_t length = 1; length <= kLongestOnScreenMajor; ++length) {
    reciprocals[length] = ((uint64_t{1} << kMajorReciprocalBits) + length - 1) / length;
  }
  return reciprocals;
}();

// dividend / major_length, truncated, for 1 <= major_length <= 319 and a dividend below
// 2^20 x major_length (the walks' dividends are far below). Then the reciprocal's excess adds
// less than 1 / major_length, which no quotient's fraction is closer to the next integer than,
// and the product stays below 2^64.
inline uint32_t DivideByMajor(uint32_t dividend, uint16_t major_length) {
  return static_cast<uint32_t>((dividend * kMajorReciprocals[major_length]) >>
                               kMajorReciprocalBits);
}

}  // namespace gfx
