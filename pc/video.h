// The VGA as the system sees it: BIOS mode switches, the DAC, and the mode-13h frame.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint8_t kTextMode = 0x03;
inline constexpr uint8_t kGraphicsMode = 0x13;
inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kVideoMemoryBytes = kScreenWidth * kScreenHeight;

void SetVideoMode(uint8_t mode);
// `table` holds count x (red, green, blue), each 0..63.
void SetPaletteBlock(uint16_t first, uint16_t count, const uint8_t* table);
// The 64000 mode-13h pixels, one palette index each.
uint8_t* VideoMemory();
// Called by the system once a whole frame has been copied to VideoMemory: the front end
// paces, shows or captures there.
void FrameCompleted();

}  // namespace pc
