#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "pc/services/text_screen.h"
#include "pc/text_font.h"
#include "pc/text_renderer.h"

namespace {

using pc::TextScreenState;

using Rgb = std::array<uint8_t, 3>;

// The VGA text colours widened from 6 to 8 bits: 21 -> 85, 42 -> 170, 63 -> 255.
constexpr Rgb kColours[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

constexpr uint8_t kFullBlock = 0xDB;
constexpr uint8_t kHorizontalLine = 0xC4;
constexpr uint8_t kVerticalLine = 0xB3;

class TextRenderer : public ::testing::Test {
 protected:
  TextRenderer() : rgb_(pc::kTextPixelWidth * pc::kTextPixelHeight * 3) {
    screen_.cursor_start_line = 0x20;  // most cases want no cursor
  }

  void Put(int column, int row, uint8_t character, uint8_t attribute) {
    screen_.cells[row - 1][column - 1] = {character, attribute};
  }
  void Render(uint32_t refresh) { pc::RenderTextScreen(screen_, refresh, rgb_.data()); }

  // Pixel (x, y) of the character box at 1-based (column, row).
  Rgb PixelInBox(int column, int row, int x, int y) const {
    const size_t at =
        ((static_cast<size_t>(row - 1) * 16 + y) * pc::kTextPixelWidth + (column - 1) * 9 + x) * 3;
    return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
  }

  // Every pixel of the box: the glyph's bits in `foreground`, the rest and the ninth column in
  // `background`.
  void ExpectBox(int column, int row, const uint8_t* glyph, Rgb foreground, Rgb background) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 9; ++x) {
        const bool lit = x < 8 && (glyph[y] & (0x80 >> x));
        ASSERT_EQ(PixelInBox(column, row, x, y), lit ? foreground : background)
            << "pixel " << x << "," << y;
      }
    }
  }

  TextScreenState screen_;
  std::vector<uint8_t> rgb_;
};

// The embedded font is code page 437: the shapes that would give a wrong mapping away.
TEST(TextFont, HoldsTheCodePage437Shapes) {
  for (int row = 0; row < pc::kGlyphRows; ++row) {
    EXPECT_EQ(pc::kTextFont[0][row], 0) << "row " << row;
    EXPECT_EQ(pc::kTextFont[' '][row], 0) << "row " << row;
    EXPECT_EQ(pc::kTextFont[kFullBlock][row], 0xFF) << "row " << row;
    EXPECT_NE(pc::kTextFont[kVerticalLine][row], 0) << "row " << row;
  }
  bool full_width_row = false;
  for (const uint8_t bits : pc::kTextFont[kHorizontalLine]) full_width_row |= bits == 0xFF;
  EXPECT_TRUE(full_width_row);
  int lit = 0;
  for (const uint8_t bits : pc::kTextFont['A']) lit += __builtin_popcount(bits);
  EXPECT_GT(lit, 10);
}

TEST_F(TextRenderer, DrawsTheGlyphInItsColoursWithABlankNinthColumn) {
  struct Case {
    uint8_t character;
    uint8_t attribute;
  };
  constexpr Case kCases[] = {{'A', 0x1E}, {kHorizontalLine, 0x07}, {kFullBlock, 0x4A}, {'g', 0x70}};
  int column = 1;
  for (const Case& c : kCases) Put(column++, 3, c.character, c.attribute);
  Render(0);
  column = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(column);
    ExpectBox(column++, 3, pc::kTextFont[c.character], kColours[c.attribute & 15],
              kColours[(c.attribute >> 4) & 7]);
  }
}

TEST_F(TextRenderer, GivesEachOfTheSixteenColours) {
  for (int colour = 0; colour < 16; ++colour) Put(colour + 1, 1, kFullBlock, colour);
  Render(0);
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(PixelInBox(colour + 1, 1, 0, 0), kColours[colour]) << "colour " << colour;
  }
}

// Bit 7 blinks the foreground; it never brightens the background.
TEST_F(TextRenderer, BackgroundTakesOnlyColoursZeroToSeven) {
  for (int background = 0; background < 8; ++background) {
    Put(background + 1, 1, ' ', static_cast<uint8_t>(0x80 | background << 4 | 0x0F));
  }
  Render(0);
  for (int background = 0; background < 8; ++background) {
    EXPECT_EQ(PixelInBox(background + 1, 1, 4, 4), kColours[background]) << background;
  }
}

TEST_F(TextRenderer, BlinkingForegroundShowsSixteenRefreshesAndHidesSixteen) {
  Put(10, 5, kFullBlock, 0x9E);  // blinking yellow on blue
  Put(11, 5, kFullBlock, 0x1E);  // the same, steady
  struct Case {
    uint32_t refresh;
    bool shown;
  };
  constexpr Case kCases[] = {{0, true},  {15, true}, {16, false}, {31, false},
                             {32, true}, {47, true}, {48, false}, {0xFFFFFFFF, false}};
  for (const Case& c : kCases) {
    Render(c.refresh);
    EXPECT_EQ(PixelInBox(10, 5, 3, 3), c.shown ? kColours[14] : kColours[1])
        << "refresh " << c.refresh;
    EXPECT_EQ(PixelInBox(11, 5, 3, 3), kColours[14]) << "refresh " << c.refresh;
  }
}

struct CursorCase {
  uint8_t start_line;
  uint8_t end_line;
  uint32_t refresh;
  int first_lit;  // -1: no cursor
  int last_lit;
};

void PrintTo(const CursorCase& c, std::ostream* out) {
  *out << "lines " << int{c.start_line} << ".." << int{c.end_line} << " at refresh " << c.refresh;
}

class TextRendererCursor : public TextRenderer, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(TextRendererCursor, CoversItsScanLinesInTheCellsForeground) {
  const CursorCase& c = GetParam();
  Put(40, 12, ' ', 0x1C);  // light red on blue: the cursor takes the foreground
  screen_.cursor_column = 40;
  screen_.cursor_row = 12;
  screen_.cursor_start_line = c.start_line;
  screen_.cursor_end_line = c.end_line;
  Render(c.refresh);
  for (int y = 0; y < 16; ++y) {
    const bool lit = c.first_lit >= 0 && y >= c.first_lit && y <= c.last_lit;
    for (int x = 0; x < 9; ++x) {
      ASSERT_EQ(PixelInBox(40, 12, x, y), lit ? kColours[12] : kColours[1])
          << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(PixelInBox(41, 12, 0, c.last_lit < 0 ? 0 : c.last_lit), kColours[0]);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextRendererCursor,
                         ::testing::Values(CursorCase{6, 7, 0, 6, 7},            // the normal one
                                           CursorCase{6, 7, 7, 6, 7},            // still on
                                           CursorCase{6, 7, 8, -1, -1},          // blinks off
                                           CursorCase{6, 7, 16, 6, 7},           // back on
                                           CursorCase{0, 15, 0, 0, 15},          // full block
                                           CursorCase{14, 31, 0, 14, 15},        // past the cell
                                           CursorCase{9, 3, 0, -1, -1},          // start after end
                                           CursorCase{0x20, 0x20, 0, -1, -1},    // hidden
                                           CursorCase{0x26, 0x07, 0, -1, -1}));  // hidden too

}  // namespace
