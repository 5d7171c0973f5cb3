/*
 * Expands each set bit of a glyph row into a scale_x by scale_y block of flags in a picture-sized
 * mask.
 */
#include "tools/pictures/lettering.h"

namespace tools {

namespace {

constexpr int kGlyphWidth = 8;

}  // namespace

Mask EmptyMask() {
  return Mask(kWidth * kHeight, false);
}

void SetWord(const PsfFont& font, const std::string& text, int centre_x, int top, int scale_x,
             int scale_y, Mask& mask) {
  const int width = static_cast<int>(text.size()) * kGlyphWidth * scale_x;
  // "HELLO" at scale 7 is 5 * 8 * 7 = 280 wide, so centred on 159 it starts at column 19.
  const int left = centre_x - width / 2;
  for (size_t c = 0; c < text.size(); ++c) {
    const uint8_t* rows = font.Glyph(static_cast<unsigned char>(text[c]));
    // A missing glyph leaves a gap, since columns are counted from c.
    if (!rows) continue;
    for (int gy = 0; gy < font.height; ++gy)
      for (int gx = 0; gx < kGlyphWidth; ++gx) {
        if (!(rows[gy] & (0x80 >> gx))) continue;
        for (int sy = 0; sy < scale_y; ++sy)
          for (int sx = 0; sx < scale_x; ++sx) {
            const int x = left + (static_cast<int>(c) * kGlyphWidth + gx) * scale_x + sx;
            const int y = top + gy * scale_y + sy;
            if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) mask[y * kWidth + x] = true;
          }
      }
  }
}

}  // namespace tools
