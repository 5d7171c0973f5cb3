// The VGA as plain state: its mode, the mode-13h memory and the DAC.
#pragma once

#include <array>
#include <cstdint>

#include "pc/screen_view.h"

namespace pc {

class Vga {
 public:
  // The BIOS mode set: mode 13h starts with its memory cleared.
  void SetMode(uint8_t mode);
  // `table` holds count x (red, green, blue); the DAC keeps 6 bits of each. A range past entry
  // 255 is cut rather than wrapped to entry 0.
  void SetPaletteBlock(uint16_t first, uint16_t count, const uint8_t* table);

  uint8_t mode() const { return mode_; }
  uint8_t* memory() { return memory_.data(); }
  const uint8_t* dac() const { return dac_.data(); }
  // What it shows, the text screen's cells being `text`.
  ScreenView View(const TextScreenState& text) const { return {mode_, memory_, dac_, text}; }

 private:
  uint8_t mode_ = kTextMode;
  std::array<uint8_t, kVideoMemoryBytes> memory_{};
  std::array<uint8_t, kDacBytes> dac_{};
};

}  // namespace pc
