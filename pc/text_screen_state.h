// What the text screen holds, for front ends and tests to read.
#pragma once

#include <cstdint>

#include "pc/text_screen.h"

namespace pc {

struct TextCell {
  uint8_t character = ' ';
  // Bits 0-3 foreground, 4-6 background, 7 blink.
  uint8_t attribute = 0x07;
};

struct TextScreenState {
  TextCell cells[kTextRows][kTextColumns];
  uint8_t cursor_column = 1;  // 1-based
  uint8_t cursor_row = 1;     // 1-based
  uint8_t cursor_start_line = 6;
  uint8_t cursor_end_line = 7;
  uint8_t attribute = 0x07;  // the colours the next character is written in
};

const TextScreenState& CurrentTextScreen();

}  // namespace pc
