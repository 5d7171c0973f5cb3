// The presentation of the frame buffers: graphics mode, palette, copying and clearing between
// the margins.
#pragma once

#include <cstdint>

namespace gfx {

struct Margins {
  uint16_t top = 0;
  uint16_t bottom = 0;
};
extern Margins FrameMargins;

void EnterGraphicsMode(const uint8_t* palette);
void ApplyPalette(const uint8_t* palette);
void PresentFrame(uint16_t top, uint16_t bottom);
void PresentFrame();
void ClearFrame(uint16_t top, uint16_t bottom);
void ClearFrame();
void ClearSavedFrame();

}  // namespace gfx
