#include "gfx/frames.h"

#include <cstring>

#include "platform/video.h"

namespace gfx {

uint8_t* DecodeBuffer = nullptr;
uint8_t* PackedBuffer = nullptr;
uint8_t* WorkFrame = nullptr;
uint8_t* SavedFrame = nullptr;
Margins FrameMargins;

namespace {

constexpr uint16_t kFrameWords = kFrameBytes / 4;

// The number of 32-bit words the margins leave, as the frame operations count them.
uint16_t WordsBetweenMargins() {
  return static_cast<uint16_t>(kFrameWords - FrameMargins.top / 4 - FrameMargins.bottom / 4);
}

void ClearWords(uint8_t* frame) {
  std::memset(frame + FrameMargins.top, 0, static_cast<size_t>(WordsBetweenMargins()) * 4);
}

}  // namespace

void EnterGraphicsMode(const uint8_t* palette) {
  platform::SetVideoMode(platform::kGraphicsMode);
  platform::SetPaletteBlock(0, 256, palette);
}

void ApplyPalette(const uint8_t* palette) { platform::SetPaletteBlock(0, 256, palette); }

void PresentFrame(uint16_t top, uint16_t bottom) {
  FrameMargins = {top, bottom};
  PresentFrame();
}

void PresentFrame() {
  std::memcpy(platform::VideoMemory() + FrameMargins.top, WorkFrame + FrameMargins.top,
              static_cast<size_t>(WordsBetweenMargins()) * 4);
  platform::FrameCompleted();
}

void ClearFrame(uint16_t top, uint16_t bottom) {
  FrameMargins = {top, bottom};
  ClearFrame();
}

void ClearFrame() { ClearWords(WorkFrame); }

void ClearSavedFrame() { ClearWords(SavedFrame); }

}  // namespace gfx
