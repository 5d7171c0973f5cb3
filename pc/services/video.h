// The VGA as the system sees it: BIOS mode switches, the DAC, and the mode-13h frame.
#pragma once

#include <cstdint>

#include "pc/screen_view.h"

namespace pc {

void SetVideoMode(uint8_t mode);
// `table` holds count x (red, green, blue), each 0..63.
void SetPaletteBlock(uint16_t first, uint16_t count, const uint8_t* table);
// The 64000 mode-13h pixels, one palette index each.
uint8_t* VideoMemory();
// The screen as it stands, as the hooks carry it.
ScreenView CurrentScreen();
uint8_t CurrentVideoMode();
// 256 x (red, green, blue), 6-bit DAC values.
const uint8_t* DacPalette();
// Called by the system once a whole frame has been copied to VideoMemory: the front end
// paces, shows or captures there.
void FrameCompleted();

}  // namespace pc
