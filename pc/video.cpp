#include "pc/video.h"

#include <algorithm>
#include <array>

#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/internal/device_reset.h"
#include "pc/internal/screen_changed.h"
#include "pc/machine_time.h"
#include "pc/text_screen_state.h"
#include "pc/vga_state.h"

namespace pc {

namespace {

constexpr uint8_t kDacValueMask = 0x3F;

uint8_t video_mode = kTextMode;
std::array<uint8_t, kVideoMemoryBytes> video_memory{};
std::array<uint8_t, kDacBytes> dac{};

}  // namespace

void ResetVideo() {
  video_mode = kTextMode;
  video_memory.fill(0);
  dac.fill(0);
  ResetTextScreen();
}

void SetVideoMode(uint8_t mode) {
  video_mode = mode;
  if (mode == kGraphicsMode) video_memory.fill(0);
  if (mode == kTextMode) ResetTextModeScreen();
  TellScreenChanged();
}

// The DAC keeps 6 bits per value. A range past entry 255 is cut rather than wrapped to entry 0.
void SetPaletteBlock(uint16_t first, uint16_t count, const uint8_t* table) {
  const int last = std::min<int>(first + count, kDacEntries);
  for (int entry = first; entry < last; ++entry) {
    for (int component = 0; component < 3; ++component) {
      dac[entry * 3 + component] = table[(entry - first) * 3 + component] & kDacValueMask;
    }
  }
  TellScreenChanged();
}

uint8_t* VideoMemory() {
  return video_memory.data();
}

ScreenView CurrentScreen() {
  return ScreenView{video_mode, video_memory, dac, CurrentTextScreen()};
}

void FrameCompleted() {
  Hooks().frame_completed.Tell(MachineNow(), CurrentScreen());
  CurrentFrontEnd().FrameCompleted();
}

uint8_t CurrentVideoMode() {
  return video_mode;
}

const uint8_t* DacPalette() {
  return dac.data();
}

}  // namespace pc
