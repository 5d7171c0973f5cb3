/*
 * Drives the text console through the pc calls and reads the result back from CurrentTextScreen:
 * the cells, the cursor and the current attribute. The calls count columns and rows from 1 while
 * the cell array counts from 0, so the fixture's helpers convert. An attribute byte holds the
 * foreground in bits 0 to 3, the background in bits 4 to 6 and blink in bit 7.
 */
#include <gtest/gtest.h>

#include <string>

#include "pc/services/text_screen.h"
#include "pc/services/video.h"
#include "tests/support/machine_fixture.h"

namespace {

using pc::CurrentTextScreen;

class TextScreenTest : public MachineTest {
 protected:
  // Takes rows from 1; row 0 would index before the array. The result has the whole row, trailing
  // spaces included.
  std::string Row(int row) const {
    std::string text;
    for (const auto& cell : CurrentTextScreen().cells[row - 1])
      text += static_cast<char>(cell.character);
    return text;
  }
  uint8_t AttributeAt(int column, int row) const {
    return CurrentTextScreen().cells[row - 1][column - 1].attribute;
  }
};

// Blink goes in with the text colour, as 16, because the background call takes three bits: 0x9F
// becomes background 1 and colour 31.
void SetAttribute(uint8_t attribute) {
  pc::SetTextBackground(attribute >> 4 & 7);
  pc::SetTextColor(static_cast<uint8_t>((attribute & 15) | ((attribute & 0x80) ? 16 : 0)));
}

struct ColourCase {
  uint8_t attribute_before;
  uint8_t value;
  uint8_t attribute_after;
};

TEST_F(TextScreenTest, TextColorSetsForegroundAndBlinkAndKeepsBackground) {
  // Either bit 4 or bit 7 of the value asks for blink: 16 is colour 0 with blink, so 0x17 becomes
  // 0x90, and 143 (0x8F) gives 0x9F. A value with neither clears blink, as 3 does to 0x9F.
  const ColourCase cases[] = {
      {0x07, 4, 0x04},  {0x17, 15, 0x1F},  {0x17, 16, 0x90},
      {0x17, 31, 0x9F}, {0x17, 143, 0x9F}, {0x9F, 3, 0x13},
  };
  for (const auto& c : cases) {
    SetAttribute(c.attribute_before);
    ASSERT_EQ(CurrentTextScreen().attribute, c.attribute_before);
    pc::SetTextColor(c.value);
    EXPECT_EQ(CurrentTextScreen().attribute, c.attribute_after) << "value " << int(c.value);
  }
}

TEST_F(TextScreenTest, TextBackgroundKeepsThreeBitsAndLeavesForegroundAndBlink) {
  // Bit 3 of the value is dropped, not turned into blink: 15 acts as 7 and 8 as 0.
  const ColourCase cases[] = {{0x8F, 1, 0x9F}, {0x0F, 15, 0x7F}, {0x0F, 8, 0x0F}, {0x74, 0, 0x04}};
  for (const auto& c : cases) {
    SetAttribute(c.attribute_before);
    pc::SetTextBackground(c.value);
    EXPECT_EQ(CurrentTextScreen().attribute, c.attribute_after) << "value " << int(c.value);
  }
}

TEST_F(TextScreenTest, ClearScreenFillsSpacesInTheCurrentColoursAndHomesTheCursor) {
  // Leftover text and a cursor away from home make a clear that does nothing fail.
  pc::WriteText("dirt");
  pc::SetTextColor(14);
  pc::SetTextBackground(1);
  pc::MoveCursor(40, 12);
  pc::ClearScreen();
  for (const auto& row : CurrentTextScreen().cells) {
    for (const auto& cell : row) {
      ASSERT_EQ(cell.character, ' ');
      ASSERT_EQ(cell.attribute, 0x1E);
    }
  }
  EXPECT_EQ(CurrentTextScreen().cursor_column, 1);
  EXPECT_EQ(CurrentTextScreen().cursor_row, 1);
}

TEST_F(TextScreenTest, MoveCursorIgnoresPositionsOffTheScreen) {
  pc::MoveCursor(10, 5);
  // In the pairs with one valid half, that half differs from the cursor's 10 or 5, so a move that
  // applied it alone would show.
  const std::pair<int, int> off_screen[] = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {0, 0}, {255, 255}};
  for (const auto& [column, row] : off_screen) {
    pc::MoveCursor(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    EXPECT_EQ(CurrentTextScreen().cursor_column, 10) << column << "," << row;
    EXPECT_EQ(pc::CursorRow(), 5) << column << "," << row;
  }
  pc::MoveCursor(80, 25);
  EXPECT_EQ(CurrentTextScreen().cursor_column, 80);
  EXPECT_EQ(pc::CursorRow(), 25);
}

TEST_F(TextScreenTest, WriteTextPutsCharactersAtTheCursorInTheCurrentColours) {
  pc::MoveCursor(3, 2);
  pc::SetTextColor(12);
  pc::WriteText("ab");
  EXPECT_EQ(Row(2).substr(0, 5), "  ab ");
  EXPECT_EQ(AttributeAt(3, 2), 0x0C);
  EXPECT_EQ(AttributeAt(5, 2), 0x07);
  EXPECT_EQ(CurrentTextScreen().cursor_column, 5);
  EXPECT_EQ(pc::CursorRow(), 2);
}

TEST_F(TextScreenTest, TextPastTheLastColumnContinuesOnTheNextRow) {
  pc::MoveCursor(79, 1);
  // x and y fill columns 79 and 80, z lands in column 1 of row 2, and the cursor waits in column
  // 2.
  pc::WriteText("xyz");
  EXPECT_EQ(Row(1).substr(78), "xy");
  EXPECT_EQ(Row(2).substr(0, 2), "z ");
  EXPECT_EQ(CurrentTextScreen().cursor_column, 2);
  EXPECT_EQ(pc::CursorRow(), 2);
}

TEST_F(TextScreenTest, WriteLineMovesToTheNextRowAndScrollsAtTheBottom) {
  for (int row = 1; row <= 25; ++row) {
    pc::MoveCursor(1, static_cast<uint8_t>(row));
    pc::WriteText("row" + std::to_string(row));
  }
  pc::SetTextBackground(2);
  pc::MoveCursor(1, 25);
  pc::WriteLine("last");
  EXPECT_EQ(Row(1).substr(0, 4), "row2");
  // "last" covers four of the five characters of "row25", and the scroll then lifts the row to 24.
  EXPECT_EQ(Row(24).substr(0, 5), "last5");
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(AttributeAt(1, 25), 0x27) << "the new row is blank in the current colours";
  EXPECT_EQ(CurrentTextScreen().cursor_column, 1);
  EXPECT_EQ(pc::CursorRow(), 25);

  pc::MoveCursor(1, 3);
  pc::WriteLine();
  EXPECT_EQ(pc::CursorRow(), 4);
  EXPECT_EQ(Row(1).substr(0, 4), "row2") << "no scroll above the bottom row";
}

TEST_F(TextScreenTest, CursorShapeIsKeptAndTheTextModeSetRestoresIt) {
  pc::SetCursorShape(0x20, 0x20);
  EXPECT_EQ(CurrentTextScreen().cursor_start_line, 0x20);
  EXPECT_EQ(CurrentTextScreen().cursor_end_line, 0x20);

  pc::SetTextColor(14);
  pc::WriteText("left over");
  pc::SetVideoMode(pc::kTextMode);
  EXPECT_EQ(CurrentTextScreen().cursor_start_line, 6);
  EXPECT_EQ(CurrentTextScreen().cursor_end_line, 7);
  EXPECT_EQ(Row(1), std::string(80, ' '));
  // The mode set blanks the cells with 0x07, not with the console's current 0x0E.
  EXPECT_EQ(AttributeAt(1, 1), 0x07);
  EXPECT_EQ(CurrentTextScreen().cursor_column, 1);
  EXPECT_EQ(CurrentTextScreen().attribute, 0x0E) << "the console's colours are its own";
}

}  // namespace
