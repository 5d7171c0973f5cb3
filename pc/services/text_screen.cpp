/*
 * Keeps the console's cells, cursor and colours in the machine core's one TextScreenState. Text
 * goes in a character at a time at the cursor, each cell taking the current attribute, and the
 * cursor wraps and scrolls as it goes. The cursor counts from 1, the cell array from 0. Writing,
 * clearing and reshaping the cursor tell of the change once, at the end; colour changes and cursor
 * moves tell nothing.
 */
#include "pc/services/text_screen.h"

#include <algorithm>

#include "pc/internal/machine_core.h"
#include "pc/internal/screen_changed.h"

namespace pc {

namespace {

constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kBackgroundBits = 0x70;

TextScreenState& Screen() {
  return Core().text_screen;
}

void BlankRow(int row_index) {
  TextScreenState& screen = Screen();
  std::fill(std::begin(screen.cells[row_index]), std::end(screen.cells[row_index]),
            TextCell{' ', screen.attribute});
}

void ScrollUp() {
  TextScreenState& screen = Screen();
  // From the top down, so that each row is copied up before the next copy overwrites it.
  for (int row = 1; row < kTextRows; ++row) {
    std::copy(std::begin(screen.cells[row]), std::end(screen.cells[row]),
              std::begin(screen.cells[row - 1]));
  }
  // The new bottom row takes the current attribute, background colour included.
  BlankRow(kTextRows - 1);
}

// Column 1 of the next row; past the bottom row the screen scrolls up by one.
void NewLine() {
  TextScreenState& screen = Screen();
  screen.cursor_column = 1;
  if (screen.cursor_row == kTextRows) {
    ScrollUp();
  } else {
    ++screen.cursor_row;
  }
}

void PutCharacter(char character) {
  TextScreenState& screen = Screen();
  // Control characters get no special treatment: a line feed fills a cell like any other
  // character.
  screen.cells[screen.cursor_row - 1][screen.cursor_column - 1] =
      TextCell{static_cast<uint8_t>(character), screen.attribute};
  // Wraps as soon as the last column is filled, so the cursor always stands on a real cell.
  if (screen.cursor_column == kTextColumns) {
    NewLine();
  } else {
    ++screen.cursor_column;
  }
}

}  // namespace

const TextScreenState& CurrentTextScreen() {
  return Screen();
}

void ResetTextModeScreen(TextScreenState& screen) {
  // Saved first because the assignment below puts every field back to its default.
  const uint8_t attribute = screen.attribute;
  screen = TextScreenState{};
  screen.attribute = attribute;
}

void ClearScreen() {
  TextScreenState& screen = Screen();
  for (int row = 0; row < kTextRows; ++row) BlankRow(row);
  screen.cursor_column = 1;
  screen.cursor_row = 1;
  TellScreenChanged();
}

void SetTextColor(uint8_t value) {
  TextScreenState& screen = Screen();
  // Values from 16 up blink: 20 on background 1 gives 0x10 | 4 | 0x80 = 0x94.
  const uint8_t blink = value < 16 ? 0 : kBlinkBit;
  screen.attribute =
      static_cast<uint8_t>((screen.attribute & kBackgroundBits) | (value & 15) | blink);
}

void SetTextBackground(uint8_t value) {
  TextScreenState& screen = Screen();
  // Blink and foreground stay; the value wraps at 8, so 9 sets background 1.
  screen.attribute =
      static_cast<uint8_t>((screen.attribute & ~kBackgroundBits & 0xFF) | ((value & 7) << 4));
}

void MoveCursor(uint8_t column, uint8_t row) {
  TextScreenState& screen = Screen();
  // A position off the screen leaves the cursor alone, which keeps PutCharacter's cell index
  // within bounds.
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  screen.cursor_column = column;
  screen.cursor_row = row;
}

uint8_t CursorRow() {
  return Screen().cursor_row;
}

void WriteText(std::string_view text) {
  for (char character : text) PutCharacter(character);
  TellScreenChanged();
}

void WriteLine(std::string_view text) {
  for (char character : text) PutCharacter(character);
  // A text that just filled its row has already wrapped, so this goes one row further.
  NewLine();
  TellScreenChanged();
}

void SetCursorShape(uint8_t start_line, uint8_t end_line) {
  TextScreenState& screen = Screen();
  screen.cursor_start_line = start_line;
  screen.cursor_end_line = end_line;
  TellScreenChanged();
}

}  // namespace pc
