#include "gfx/textured_span.h"

#include "gfx/frame_buffers.h"
#include "gfx/pixel_pairs.h"
#include "gfx/texture_length.h"

namespace gfx {

namespace {

constexpr int kSpanFractionBits = 7;

}  // namespace

// Each pair's second byte is overwritten by the next pair's first, so only the last pair
// writes both its bytes. A backward span (x2 < x1) draws nothing: the walk only steps right.
void DrawTexturedSpan(uint16_t texture_offset, int16_t x1, int16_t x2, int16_t y,
                      uint8_t* destination, const uint8_t* source) {
  if (!OnScreen(x1, y) || !OnScreen(x2, y) || x2 < x1) return;
  const auto length = static_cast<uint16_t>(x2 - x1);
  const uint16_t step = TextureStep(TextureLength, kSpanFractionBits, length);
  if (!TexelsInsideFrame(texture_offset, step, length, kSpanFractionBits)) return;
  const int32_t start = y * kFrameWidth + x1;
  const uint8_t* texels = source + texture_offset;
  uint8_t* pixels = destination + start;
  // As for lines, k x step stays below 65536: the accumulator never wraps.
  uint32_t accumulator = 0;
  for (uint32_t k = 0; k <= length; ++k, accumulator += step) {
    pixels[k] = texels[accumulator >> kSpanFractionBits];
  }
  const uint32_t last_texel = (static_cast<uint32_t>(length) * step) >> kSpanFractionBits;
  if (start + length + 1 < kFrameBytes) pixels[length + 1] = texels[last_texel + 1];
}

}  // namespace gfx
