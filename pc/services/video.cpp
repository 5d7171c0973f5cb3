/*
 * Passes video calls to the machine core's VGA, and tells of the screen change after a mode switch
 * or a palette load. Writes through the VideoMemory pointer tell nothing by themselves;
 * FrameCompleted hands the finished frame on.
 */
#include "pc/services/video.h"

#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/internal/machine_core.h"
#include "pc/internal/screen_changed.h"
#include "pc/machine_time.h"
#include "pc/services/text_screen.h"

namespace pc {

void SetVideoMode(uint8_t mode) {
  MachineCore& core = Core();
  core.vga.SetMode(mode);
  // Other modes leave the text screen's cells as they were.
  if (mode == kTextMode) ResetTextModeScreen(core.text_screen);
  TellScreenChanged();
}

void SetPaletteBlock(uint16_t first, uint16_t count, const uint8_t* table) {
  Core().vga.SetPaletteBlock(first, count, table);
  TellScreenChanged();
}

uint8_t* VideoMemory() {
  return Core().vga.memory();
}

ScreenView CurrentScreen() {
  const MachineCore& core = Core();
  return core.vga.View(core.text_screen);
}

void FrameCompleted() {
  const Cycles now = MachineNow();
  const ScreenView screen = CurrentScreen();
  // The hooks hear of the frame before the front end, with the same time and view.
  Hooks().frame_completed.Tell(now, screen);
  CurrentFrontEnd().FrameCompleted(now, screen);
}

uint8_t CurrentVideoMode() {
  return Core().vga.mode();
}

const uint8_t* DacPalette() {
  return Core().vga.dac();
}

}  // namespace pc
