// The textured line family: every write copies a pair of adjacent source pixels.
#pragma once

#include <cstdint>

namespace gfx {

struct EdgePoint {
  int16_t x;
  int16_t y;
};

// Pixel pairs sampled along a line or span, set by the fills (158 outside them).
extern uint16_t TextureLength;

void DrawTexturedLine(uint16_t texture_offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      uint8_t* destination, const uint8_t* source);
void DrawThickTexturedLine(uint16_t texture_offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           uint8_t* destination, const uint8_t* source, uint16_t texture_length);
// One thick line of a batch: its texture and its ends.
struct ThickLine {
  uint16_t texture_offset;
  int16_t x1;
  int16_t y1;
  int16_t x2;
  int16_t y2;
  const uint8_t* source;
};
// The same pixels as DrawThickTexturedLine on each of `lines` in order, without drawing the rows
// of a line that one of the next two lines overwrites exactly.
void DrawThickTexturedLines(const ThickLine* lines, uint16_t count, uint8_t* destination,
                            uint16_t texture_length);
void DrawTexturedSpan(uint16_t texture_offset, int16_t x1, int16_t x2, int16_t y,
                      uint8_t* destination, const uint8_t* source);
// `points` has room for `capacity` points; a longer walk records only its first `capacity`.
void TraceLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, EdgePoint* points, uint16_t capacity,
               uint16_t& count);

}  // namespace gfx
