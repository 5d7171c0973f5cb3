/*
 * Mode switches, palette loads and frame pixels all act on the VgaState inside the machine core.
 * Mode and palette changes are announced through TellScreenChanged, but pixels written through
 * VideoMemory go unannounced until the caller runs FrameCompleted. CurrentScreen joins this state
 * with the text screen for readers.
 */
#include "pc/video.h"

#include <algorithm>

#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/internal/machine_core.h"
#include "pc/internal/screen_changed.h"
#include "pc/machine_time.h"
#include "pc/text_screen.h"

namespace pc {

namespace {

constexpr uint8_t kDacValueMask = 0x3F;

VgaState& Vga() {
  return Core().vga;
}

}  // namespace

void SetVideoMode(uint8_t mode) {
  MachineCore& core = Core();
  core.vga.mode = mode;
  if (mode == kGraphicsMode) core.vga.memory.fill(0);
  if (mode == kTextMode) ResetTextModeScreen(core.text_screen);
  TellScreenChanged();
}

// The DAC keeps 6 bits per value. A range past entry 255 is cut rather than wrapped to entry 0.
void SetPaletteBlock(uint16_t first, uint16_t count, const uint8_t* table) {
  auto& dac = Vga().dac;
  // The sum is taken as int, so it cannot wrap at 16 bits: first 250 with count 10 stops at 256
  // and loads six entries.
  const int last = std::min<int>(first + count, kDacEntries);
  for (int entry = first; entry < last; ++entry) {
    for (int component = 0; component < 3; ++component) {
      dac[entry * 3 + component] = table[(entry - first) * 3 + component] & kDacValueMask;
    }
  }
  TellScreenChanged();
}

uint8_t* VideoMemory() {
  return Vga().memory.data();
}

ScreenView CurrentScreen() {
  const MachineCore& core = Core();
  return ScreenView{core.vga.mode, core.vga.memory, core.vga.dac, core.text_screen};
}

void FrameCompleted() {
  // Observers come first, so their time stamp precedes any pacing by the front end.
  Hooks().frame_completed.Tell(MachineNow(), CurrentScreen());
  CurrentFrontEnd().FrameCompleted();
}

uint8_t CurrentVideoMode() {
  return Vga().mode;
}

const uint8_t* DacPalette() {
  return Vga().dac.data();
}

}  // namespace pc
