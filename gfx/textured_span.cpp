#include "gfx/pixel_pairs.h"
#include "gfx/textured_lines.h"

namespace gfx {

namespace {

constexpr int kSpanFractionBits = 7;

template <bool kGuarded>
void DrawSpanPairs(uint8_t* destination, int32_t position, uint16_t length, uint16_t step,
                   const uint8_t* texels) {
  uint16_t accumulator = 0;
  for (uint16_t k = 0; k <= length; ++k) {
    WritePair<kGuarded>(destination, position + k, texels + (accumulator >> kSpanFractionBits));
    accumulator = static_cast<uint16_t>(accumulator + step);
  }
}

}  // namespace

// A backward span (x2 < x1) draws nothing: the walk only ever steps right.
void DrawTexturedSpan(uint16_t texture_offset, int16_t x1, int16_t x2, int16_t y,
                      uint8_t* destination, const uint8_t* source) {
  if (!OnScreen(x1, y) || !OnScreen(x2, y) || x2 < x1) return;
  const auto length = static_cast<uint16_t>(x2 - x1);
  const uint16_t step = TextureStep(TextureLength, kSpanFractionBits, length);
  if (!TexelsInsideFrame(texture_offset, step, length, kSpanFractionBits)) return;
  const int32_t start = y * kFrameWidth + x1;
  const uint8_t* texels = source + texture_offset;
  if (WritesInsideFrame(x2, y, 1)) {
    DrawSpanPairs<false>(destination, start, length, step, texels);
  } else {
    DrawSpanPairs<true>(destination, start, length, step, texels);
  }
}

}  // namespace gfx
