// The text screen drawn as a VGA draws its text mode: 80 x 25 character boxes of 9 x 16 pixels,
// the ninth column of the line-drawing characters C0h-DFh repeating their eighth.
#pragma once

#include <cstdint>

#include "pc/screen_view.h"

namespace pc {

inline constexpr int kTextPixelWidth = 720;
inline constexpr int kTextPixelHeight = 400;
inline constexpr uint32_t kTextRefreshHz = 70;
// The cursor changes every 8 refreshes and blinking characters every 16, so the screen's look
// can change only at multiples of 8.
inline constexpr uint32_t kRefreshesPerBlinkPhase = 8;

// Draws `screen` as it shows after `refresh` refreshes of the 70 Hz display (which sets the
// blink and cursor phases) into `rgb`: 720 x 400 pixels of (red, green, blue).
void RenderTextScreen(const TextScreenState& screen, uint32_t refresh, uint8_t* rgb);

}  // namespace pc
