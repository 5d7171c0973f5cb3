#include <gtest/gtest.h>

#include <algorithm>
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
    // Bit 5 of the start line hides the cursor, whatever the end line is.
    screen_.cursor_start_line = 0x20;  // most cases want no cursor
  }

  void Put(int column, int row, uint8_t character, uint8_t attribute) {
    screen_.cells[row - 1][column - 1] = {character, attribute};
  }
  void Render(uint32_t refresh) { pc::RenderTextScreen(screen_, refresh, rgb_.data()); }

  // Pixel (x, y) of the character box at 1-based (column, row).
  Rgb PixelInBox(int column, int row, int x, int y) const {
    // Whole pixel rows above come first, then the pixels to the left, at three bytes each: the top
    // left pixel of column 2, row 1 is at 9 * 3 = 27.
    const size_t at =
        ((static_cast<size_t>(row - 1) * 16 + y) * pc::kTextPixelWidth + (column - 1) * 9 + x) * 3;
    return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
  }

  bool Lit(int column, int row, int x, int y) const {
    return PixelInBox(column, row, x, y) != kColours[0];
  }

  // Every pixel of the box: the glyph's bits in `foreground`, the rest in `background`, and
  // the ninth column the eighth's for the line-drawing characters C0h-DFh, else `background`.
  void ExpectBox(int column, int row, uint8_t character, Rgb foreground, Rgb background) {
    const uint8_t* glyph = pc::kTextFont[character];
    const bool repeats = character >= 0xC0 && character <= 0xDF;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 9; ++x) {
        const bool lit = x < 8 ? (glyph[y] & (0x80 >> x)) != 0 : repeats && (glyph[y] & 1);
        ASSERT_EQ(PixelInBox(column, row, x, y), lit ? foreground : background)
            << "pixel " << x << "," << y;
      }
    }
  }

  // All 256 characters, white on black, 64 to a row from the top left.
  void RenderEveryCharacter() {
    for (int code = 0; code < 256; ++code)
      Put(code % 64 + 1, code / 64 + 1, static_cast<uint8_t>(code), 0x0F);
    Render(0);
  }
  bool LitOf(int code, int x, int y) const { return Lit(code % 64 + 1, code / 64 + 1, x, y); }

  // The separate lit runs along one edge of a character's box: 1 for a single line that
  // reaches it, 2 for a double one.
  enum class Edge { kTop, kBottom, kLeft, kRight };
  int RunsAlong(int code, Edge edge) const {
    const bool across = edge == Edge::kTop || edge == Edge::kBottom;
    int runs = 0;
    bool was_lit = false;
    for (int i = 0; i < (across ? 9 : 16); ++i) {
      const int x = across ? i : edge == Edge::kLeft ? 0 : 8;
      const int y = across ? (edge == Edge::kTop ? 0 : 15) : i;
      const bool lit = LitOf(code, x, y);
      runs += lit && !was_lit;
      was_lit = lit;
    }
    return runs;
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
    // A vertical line has to have a pixel in every row, or lines in cells above each other would
    // not join.
    EXPECT_NE(pc::kTextFont[kVerticalLine][row], 0) << "row " << row;
  }
  bool full_width_row = false;
  // One row lit from edge to edge is enough to tell the horizontal line, wherever in the cell it
  // lies.
  for (const uint8_t bits : pc::kTextFont[kHorizontalLine]) full_width_row |= bits == 0xFF;
  EXPECT_TRUE(full_width_row);
  int lit = 0;
  for (const uint8_t bits : pc::kTextFont['A']) lit += __builtin_popcount(bits);
  EXPECT_GT(lit, 10);
}

// Every character of the page is drawn, each its own shape: a font that lacks a character,
// or stands in one shape for another (double lines for single), gives itself away.
TEST(TextFont, DrawsEveryCharacterButTheBlankOnesEachInItsOwnShape) {
  for (int code = 0; code < pc::kGlyphCount; ++code) {
    bool drawn = false;
    for (const uint8_t bits : pc::kTextFont[code]) drawn |= bits != 0;
    EXPECT_EQ(drawn, code != 0x00 && code != 0x20 && code != 0xFF) << std::hex << code;
    for (int other = 0; other < code && drawn; ++other) {
      EXPECT_FALSE(std::equal(std::begin(pc::kTextFont[code]), std::end(pc::kTextFont[code]),
                              pc::kTextFont[other]))
          << std::hex << code << " is drawn as " << other;
    }
  }
}

// Each box-drawing character's lines reach the edges of its box where the character says
// they do, single or double: up, down, left, right (0 none, 1 single, 2 double).
TEST_F(TextRenderer, BoxDrawingLinesReachTheEdgesTheCharacterNames) {
  struct Arms {
    uint8_t code;
    int up, down, left, right;
  };
  constexpr Arms kBoxes[] = {
      {0xB3, 1, 1, 0, 0},  // │
      {0xB4, 1, 1, 1, 0},  // ┤
      {0xB5, 1, 1, 2, 0},  // ╡
      {0xB6, 2, 2, 1, 0},  // ╢
      {0xB7, 0, 2, 1, 0},  // ╖
      {0xB8, 0, 1, 2, 0},  // ╕
      {0xB9, 2, 2, 2, 0},  // ╣
      {0xBA, 2, 2, 0, 0},  // ║
      {0xBB, 0, 2, 2, 0},  // ╗
      {0xBC, 2, 0, 2, 0},  // ╝
      {0xBD, 2, 0, 1, 0},  // ╜
      {0xBE, 1, 0, 2, 0},  // ╛
      {0xBF, 0, 1, 1, 0},  // ┐
      {0xC0, 1, 0, 0, 1},  // └
      {0xC1, 1, 0, 1, 1},  // ┴
      {0xC2, 0, 1, 1, 1},  // ┬
      {0xC3, 1, 1, 0, 1},  // ├
      {0xC4, 0, 0, 1, 1},  // ─
      {0xC5, 1, 1, 1, 1},  // ┼
      {0xC6, 1, 1, 0, 2},  // ╞
      {0xC7, 2, 2, 0, 1},  // ╟
      {0xC8, 2, 0, 0, 2},  // ╚
      {0xC9, 0, 2, 0, 2},  // ╔
      {0xCA, 2, 0, 2, 2},  // ╩
      {0xCB, 0, 2, 2, 2},  // ╦
      {0xCC, 2, 2, 0, 2},  // ╠
      {0xCD, 0, 0, 2, 2},  // ═
      {0xCE, 2, 2, 2, 2},  // ╬
      {0xCF, 1, 0, 2, 2},  // ╧
      {0xD0, 2, 0, 1, 1},  // ╨
      {0xD1, 0, 1, 2, 2},  // ╤
      {0xD2, 0, 2, 1, 1},  // ╥
      {0xD3, 2, 0, 0, 1},  // ╙
      {0xD4, 1, 0, 0, 2},  // ╘
      {0xD5, 0, 1, 0, 2},  // ╒
      {0xD6, 0, 2, 0, 1},  // ╓
      {0xD7, 2, 2, 1, 1},  // ╫
      {0xD8, 1, 1, 2, 2},  // ╪
      {0xD9, 1, 0, 1, 0},  // ┘
      {0xDA, 0, 1, 0, 1},  // ┌
  };
  RenderEveryCharacter();
  for (const Arms& box : kBoxes) {
    SCOPED_TRACE(::testing::Message() << std::hex << int{box.code});
    EXPECT_EQ(RunsAlong(box.code, Edge::kTop), box.up);
    EXPECT_EQ(RunsAlong(box.code, Edge::kBottom), box.down);
    EXPECT_EQ(RunsAlong(box.code, Edge::kLeft), box.left);
    EXPECT_EQ(RunsAlong(box.code, Edge::kRight), box.right);
  }
  // Outside the line-drawing characters the ninth column stays blank, whatever the eighth.
  for (int code = 0; code < 256; ++code) {
    if (code >= 0xC0 && code <= 0xDF) continue;
    for (int y = 0; y < 16; ++y) ASSERT_FALSE(LitOf(code, 8, y)) << std::hex << code;
  }
}

// The blocks fill exactly their part of the box, the ninth column included where the eighth
// is lit; the shades cover a quarter, a half and three quarters of it.
TEST_F(TextRenderer, BlocksAreSolidWhereTheyShouldBeAndShadesGetDarker) {
  struct Block {
    uint8_t code;
    int left, top, right, bottom;  // the lit part, inclusive, in the 9 x 16 box
  };
  constexpr Block kBlocks[] = {
      {0xDB, 0, 0, 8, 15},  // █
      {0xDC, 0, 8, 8, 15},  // ▄
      {0xDD, 0, 0, 3, 15},  // ▌
      {0xDE, 4, 0, 8, 15},  // ▐
      {0xDF, 0, 0, 8, 7},   // ▀
  };
  RenderEveryCharacter();
  for (const Block& block : kBlocks) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 9; ++x) {
        const bool inside =
            x >= block.left && x <= block.right && y >= block.top && y <= block.bottom;
        ASSERT_EQ(LitOf(block.code, x, y), inside)
            << std::hex << int{block.code} << std::dec << " pixel " << x << "," << y;
      }
    }
  }
  constexpr struct {
    uint8_t code;
    int eighths;
  } kShades[] = {{0xB0, 2}, {0xB1, 4}, {0xB2, 6}};  // ░ ▒ ▓
  for (const auto& shade : kShades) {
    int lit = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) lit += LitOf(shade.code, x, y);
    EXPECT_NEAR(lit, shade.eighths * 16, 8) << std::hex << int{shade.code};
  }
}

TEST_F(TextRenderer, DrawsTheGlyphInItsColoursAndTheNinthColumnOfLineCharacters) {
  struct Case {
    uint8_t character;
    uint8_t attribute;
  };
  // BFh and E0h are just outside the line-drawing characters, C0h and DFh their ends.
  constexpr Case kCases[] = {{'A', 0x1E},        {kHorizontalLine, 0x07},
                             {kFullBlock, 0x4A}, {'g', 0x70},
                             {0xBF, 0x07},       {0xC0, 0x17},
                             {0xDF, 0x2F},       {0xE0, 0x07},
                             {0xB1, 0x07}};
  int column = 1;
  for (const Case& c : kCases) Put(column++, 3, c.character, c.attribute);
  Render(0);
  column = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(column);
    ExpectBox(column++, 3, c.character, kColours[c.attribute & 15],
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
    // Background 3 makes 0x80 | 0x30 | 0x0F = 0xBF. A space lights no pixel, so the one read back
    // is background; taking bit 7 as brightness would give colour 11 instead of 3.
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
  // Bit 4 of the refresh number decides: clear in 0-15 and 32-47, set in 16-31 and 48-63. The
  // largest 32-bit number has it set, so it falls in a hidden phase.
  constexpr Case kCases[] = {{0, true},  {15, true}, {16, false}, {31, false},
                             {32, true}, {47, true}, {48, false}, {0xFFFFFFFF, false}};
  for (const Case& c : kCases) {
    Render(c.refresh);
    // While hidden, the full block shows its background, blue, though every pixel of its glyph is
    // set.
    EXPECT_EQ(PixelInBox(10, 5, 3, 3), c.shown ? kColours[14] : kColours[1])
        << "refresh " << c.refresh;
    EXPECT_EQ(PixelInBox(11, 5, 3, 3), kColours[14]) << "refresh " << c.refresh;
  }
}

struct CursorCase {
  uint8_t start_line;
  uint8_t end_line;
  uint32_t refresh;
  // The scan lines expected to be lit, counted from the top of the cell, both ends included.
  int first_lit;  // -1: no cursor
  int last_lit;
};

// GoogleTest finds this by argument-dependent lookup to print a failing case, so it must stay in
// the namespace of CursorCase.
void PrintTo(const CursorCase& c, std::ostream* out) {
  *out << "lines " << int{c.start_line} << ".." << int{c.end_line} << " at refresh " << c.refresh;
}

class TextRendererCursor : public TextRenderer, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(TextRendererCursor, CoversItsScanLinesInTheCellsForeground) {
  const CursorCase& c = GetParam();
  // A space has no lit pixels of its own, so any foreground in the cell comes from the cursor.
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
  // The next cell stays black on the cursor's last line, so the cursor does not run past its nine
  // pixels. Without a cursor the top line is read instead.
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
