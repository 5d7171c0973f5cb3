// The credits text format: the 80 x 25 page as it will show, one line a row, with colours and
// blinking set by words in braces.
//
//   {yellow on blue}  MY INTRO  {white on black}
//   {lightcyan}made by me, 2026
//   {blink}{white}[PRESS ANY KEY TO START]
//
// Colours: black, blue, green, cyan, red, magenta, brown, lightgrey, darkgrey, lightblue,
// lightgreen, lightcyan, lightred, lightmagenta, yellow, white; "X on Y" sets both, where the
// background Y is one of the first eight. {blink} and {steady} turn blinking on and off, {{ is
// a brace. Colours carry on from line to line; the page starts light grey on black. At most 25
// lines of at most 80 characters (79 on line 25, whose last cell would scroll the page), in
// UTF-8, of the PC's own characters (code page 437: accents, box drawing, shades, symbols).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/stream_length.h"

namespace tools {

using CreditsCells = std::array<uint8_t, runtime::kCreditsCellBytes>;

// On failure returns false with "file:line:column: reason" in `error`.
bool ParseCredits(const std::string& text, const std::string& file, CreditsCells& cells,
                  std::string& error);

}  // namespace tools
