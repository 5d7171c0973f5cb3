/*
 * Puts a small known text screen on the machine, then checks both ways of saving it. The dump is
 * read back as lines of characters and attributes, the picture as RGB pixels compared with the
 * font. Both work from the one screen that the fixture sets up before each test, so a change to
 * its colours or cursor position changes the numbers expected below.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "capture/text_capture.h"
#include "pc/machine.h"
#include "pc/services/text_screen.h"
#include "pc/text_font.h"
#include "pc/text_renderer.h"
#include "tests/support/png_reading.h"
#include "tests/support/powered_machine.h"
#include "tests/support/scratch_directory.h"

namespace {

class TextCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::MachineOptions options;
    options.sound = false;
    support::PowerOn(options);
    pc::SetTextBackground(1);
    pc::SetTextColor(14);
    // Clearing fills the screen with the colours set just before: background 1 and text 14 give
    // attribute 1E.
    pc::ClearScreen();
    // Column first, then row, both counted from 1: the text lands in row index 1, column index 2.
    pc::MoveCursor(3, 2);
    // 0x8F is white, 15, with the blink bit 0x80. Over background 1 the attribute becomes 9F.
    pc::SetTextColor(0x8F);
    pc::WriteText("Hi");
    // Bit 5 of the start line hides a VGA cursor, so no cursor is drawn into the picture.
    pc::SetCursorShape(0x20, 0x20);
  }

  std::string TempPath(const char* name) const { return scratch_.File(name); }

  support::ScratchDirectory scratch_;
};

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(TextCapture, DumpGivesCharactersThenAttributes) {
  const std::string path = TempPath("text_dump.txt");
  std::string error;
  ASSERT_TRUE(capture::WriteTextDump(path, pc::CurrentTextScreen(), error)) << error;
  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 50u);
  for (int row = 0; row < 25; ++row) {
    ASSERT_EQ(lines[row].size(), 80u) << "row " << row + 1;
    // Two hex digits a cell with a single space between cells: 80 * 3 - 1 = 239.
    ASSERT_EQ(lines[25 + row].size(), 80u * 3 - 1) << "row " << row + 1;
  }
  EXPECT_EQ(lines[1].substr(0, 6), "  Hi  ");
  EXPECT_EQ(lines[26].substr(0, 15), "1E 1E 9F 9F 1E ");
  EXPECT_EQ(lines[49].substr(lines[49].size() - 2), "1E");
}

TEST_F(TextCapture, DumpToAMissingFolderFails) {
  std::string error;
  EXPECT_FALSE(
      capture::WriteTextDump(TempPath("no/such/folder/dump.txt"), pc::CurrentTextScreen(), error));
}

// The picture is read back with libpng: the blinking "H" is drawn in its visible phase.
TEST_F(TextCapture, PngShowsTheCellsGlyphInItsColours) {
  const std::string path = TempPath("text.png");
  ASSERT_TRUE(capture::WriteTextPng(path, pc::CurrentTextScreen()));
  const support::PngPicture picture = support::ReadPng(path);
  ASSERT_TRUE(picture.read);
  ASSERT_EQ(picture.width, 720);
  ASSERT_EQ(picture.height, 400);

  const uint8_t* glyph = pc::kTextFont['H'];
  // Cells are 9 by 16 pixels, so the "H" starts at pixel 18,16.
  const int left = 2 * 9;
  const int top = 1 * 16;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 9; ++x) {
      const uint8_t* pixel = picture.Pixel(left + x, top + y);
      // The font has 8 bits a row, leftmost in 0x80; the ninth column is expected in the
      // background colour.
      const bool lit = x < 8 && (glyph[y] & (0x80 >> x));
      const std::vector<uint8_t> expected =
          lit ? std::vector<uint8_t>{255, 255, 255} : std::vector<uint8_t>{0, 0, 170};
      ASSERT_EQ(std::vector<uint8_t>(pixel, pixel + 3), expected) << "pixel " << x << "," << y;
    }
  }
}

}  // namespace
