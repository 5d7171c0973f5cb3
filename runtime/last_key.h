#pragma once

#include <cstdint>

namespace runtime {

inline constexpr uint8_t kEscKey = 27;
inline constexpr uint8_t kNeutralKey = 32;

// The code of the last key read; Esc makes the effects that have not started return at once.
extern uint8_t LastKey;

}  // namespace runtime
