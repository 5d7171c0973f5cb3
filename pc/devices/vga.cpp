/*
 * Stores the mode and palette entries in the VGA's arrays; modes other than 13h leave the graphics
 * memory as it was.
 */
#include "pc/devices/vga.h"

#include <algorithm>

namespace pc {

namespace {
constexpr uint8_t kDacValueMask = 0x3F;
}  // namespace

void Vga::SetMode(uint8_t mode) {
  mode_ = mode;
  if (mode == kGraphicsMode) memory_.fill(0);
}

void Vga::SetPaletteBlock(uint16_t first, uint16_t count, const uint8_t* table) {
  // A block of 10 from entry 250 writes 250 to 255 and drops the last four.
  const int last = std::min<int>(first + count, kDacEntries);
  for (int entry = first; entry < last; ++entry) {
    for (int component = 0; component < 3; ++component) {
      dac_[entry * 3 + component] = table[(entry - first) * 3 + component] & kDacValueMask;
    }
  }
}

}  // namespace pc
