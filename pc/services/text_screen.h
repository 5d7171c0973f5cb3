// The 80 x 25 colour text console the system writes to, as the BIOS and a Pascal-style
// console unit give it. Rows and columns count from 1.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/screen_view.h"

namespace pc {

void ClearScreen();
void SetTextColor(uint8_t value);
void SetTextBackground(uint8_t value);
void MoveCursor(uint8_t column, uint8_t row);
uint8_t CursorRow();
void WriteText(std::string_view text);
void WriteLine(std::string_view text = {});
void SetCursorShape(uint8_t start_line, uint8_t end_line);
// What the text screen holds, for front ends and tests to read.
const TextScreenState& CurrentTextScreen();
// What the BIOS text mode set does to a text screen: cleared in light grey on black, the cursor
// home with its normal shape; the console's current colours survive it.
void ResetTextModeScreen(TextScreenState& screen);

}  // namespace pc
