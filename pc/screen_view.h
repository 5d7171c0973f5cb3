// What the screen holds, as plain values: the mode-13h pixels and the DAC, the text cells. The
// hooks carry a view of it to whoever records or shows the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pc {

inline constexpr uint8_t kTextMode = 0x03;
inline constexpr uint8_t kGraphicsMode = 0x13;
inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kVideoMemoryBytes = kScreenWidth * kScreenHeight;
inline constexpr int kDacEntries = 256;
// 256 x (red, green, blue), 6-bit DAC values.
inline constexpr int kDacBytes = kDacEntries * 3;

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

// A 6-bit DAC value as 8 bits: 63 becomes 255 (a plain shift would leave white grey).
constexpr uint8_t WidenDacValue(uint8_t value) {
  return static_cast<uint8_t>((value * 255 + 31) / 63);
}

// A whole DAC palette as 8-bit values.
constexpr std::array<uint8_t, kDacBytes> WidenDacPalette(const uint8_t* dac) {
  std::array<uint8_t, kDacBytes> widened{};
  for (size_t i = 0; i < widened.size(); ++i) widened[i] = WidenDacValue(dac[i]);
  return widened;
}

struct TextCell {
  uint8_t character = ' ';
  // Bits 0-3 foreground, 4-6 background, 7 blink.
  uint8_t attribute = 0x07;
};

struct TextScreenState {
  TextCell cells[kTextRows][kTextColumns];
  uint8_t cursor_column = 1;  // 1-based
  uint8_t cursor_row = 1;     // 1-based
  uint8_t cursor_start_line = 6;
  uint8_t cursor_end_line = 7;
  uint8_t attribute = 0x07;  // the colours the next character is written in
};

// The screen as it stands; valid while the hook that carries it is told.
struct ScreenView {
  uint8_t mode;
  // One palette index a pixel.
  std::span<const uint8_t, kVideoMemoryBytes> pixels;
  std::span<const uint8_t, kDacBytes> dac_palette;
  const TextScreenState& text;

  bool graphics() const { return mode == kGraphicsMode; }
};

}  // namespace pc
