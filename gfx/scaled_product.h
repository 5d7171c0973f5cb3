// The product of a value with an 8-bit fixed-point factor (256 = 1.0).
#pragma once

#include <cstdint>

namespace gfx {

// The floor of p x q / 256, truncated to 16 bits: the shift is arithmetic, so negative
// products round down (-1 x 255 gives -1, not 0).
inline int16_t ScaledProduct(int16_t p, int16_t q) {
  return static_cast<int16_t>((static_cast<int32_t>(p) * q) >> 8);
}

}  // namespace gfx
