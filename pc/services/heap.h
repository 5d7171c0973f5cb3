// The program's heap. A block that cannot be had ends the program cleanly, with a message.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint16_t kLargestBlock = 65018;

uint8_t* AllocateBlock(uint16_t size);
void ReleaseBlock(uint8_t* block, uint16_t size);

}  // namespace pc
