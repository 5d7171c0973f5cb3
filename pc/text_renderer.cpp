#include "pc/text_renderer.h"

#include <cstddef>

#include "pc/screen_view.h"
#include "pc/text_font.h"

namespace pc {

namespace {

constexpr int kBoxWidth = 9;  // eight font columns and a ninth
// The line-drawing characters repeat their eighth column into the ninth, so that lines and
// blocks join across boxes; every other character's ninth column is blank.
constexpr uint8_t kFirstLineCharacter = 0xC0;
constexpr uint8_t kLastLineCharacter = 0xDF;
constexpr int kBoxHeight = kGlyphRows;

// The VGA text palette as the BIOS sets the DAC: the CGA colours, with colour 6 brown.
constexpr uint8_t kTextDacColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kCursorDisableBit = 0x20;
constexpr uint8_t kScanLineMask = 0x1F;
constexpr uint32_t kBlinkHalfPeriod = 2 * kRefreshesPerBlinkPhase;
constexpr uint32_t kCursorHalfPeriod = kRefreshesPerBlinkPhase;

struct Rgb {
  uint8_t red, green, blue;
};

Rgb TextColour(int index) {
  const uint8_t* dac = kTextDacColours[index];
  return {WidenDacValue(dac[0]), WidenDacValue(dac[1]), WidenDacValue(dac[2])};
}

void PutPixel(uint8_t* rgb, int x, int y, Rgb colour) {
  uint8_t* pixel = rgb + (static_cast<size_t>(y) * kTextPixelWidth + x) * 3;
  pixel[0] = colour.red;
  pixel[1] = colour.green;
  pixel[2] = colour.blue;
}

void DrawCell(const TextCell& cell, int column, int row, bool blink_shown, uint8_t* rgb) {
  const Rgb foreground = TextColour(cell.attribute & 0x0F);
  const Rgb background = TextColour((cell.attribute >> 4) & 0x07);
  const bool glyph_shown = blink_shown || !(cell.attribute & kBlinkBit);
  const uint8_t* glyph = kTextFont[cell.character];
  const bool repeats_eighth =
      cell.character >= kFirstLineCharacter && cell.character <= kLastLineCharacter;
  for (int line = 0; line < kBoxHeight; ++line) {
    const uint8_t bits = glyph_shown ? glyph[line] : 0;
    const int y = row * kBoxHeight + line;
    for (int x = 0; x < 8; ++x) {
      PutPixel(rgb, column * kBoxWidth + x, y, (bits & (0x80 >> x)) ? foreground : background);
    }
    const bool ninth_lit = repeats_eighth && (bits & 1);
    PutPixel(rgb, column * kBoxWidth + 8, y, ninth_lit ? foreground : background);
  }
}

// The VGA draws the cursor over scan lines start..end of its cell and none when start > end.
void DrawCursor(const TextScreenState& screen, uint8_t* rgb) {
  if (screen.cursor_start_line & kCursorDisableBit) return;
  // The position is 1-based and indexes the cells below, so one outside the screen draws no
  // cursor.
  if (screen.cursor_column < 1 || screen.cursor_column > kTextColumns) return;
  if (screen.cursor_row < 1 || screen.cursor_row > kTextRows) return;
  const int column = screen.cursor_column - 1;
  const int row = screen.cursor_row - 1;
  const Rgb colour = TextColour(screen.cells[row][column].attribute & 0x0F);
  const int first = screen.cursor_start_line & kScanLineMask;
  const int last = screen.cursor_end_line & kScanLineMask;
  // Masked line numbers reach 31, so without the height check the cursor would spill into the row
  // below.
  for (int line = first; line <= last && line < kBoxHeight; ++line) {
    for (int x = 0; x < kBoxWidth; ++x) {
      PutPixel(rgb, column * kBoxWidth + x, row * kBoxHeight + line, colour);
    }
  }
}

}  // namespace

void RenderTextScreen(const TextScreenState& screen, uint32_t refresh, uint8_t* rgb) {
  // Blinking characters show for refreshes 0 to 15, vanish for 16 to 31 and return at 32.
  const bool blink_shown = (refresh / kBlinkHalfPeriod) % 2 == 0;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      DrawCell(screen.cells[row][column], column, row, blink_shown, rgb);
    }
  }
  // Drawn last, or the cells would cover it; on for refreshes 0 to 7, off for 8 to 15.
  if ((refresh / kCursorHalfPeriod) % 2 == 0) DrawCursor(screen, rgb);
}

}  // namespace pc
