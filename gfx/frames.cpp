#include "gfx/frames.h"

#include "gfx/frame_buffers.h"

#include <cstring>

#include "pc/services/video.h"

namespace gfx {

Margins FrameMargins;

namespace {

constexpr int32_t kFrameWords = kFrameBytes / 4;

// The bytes from the top margin on that the copy and the clear cover: the frame's 16000 words
// less a word for every 4 bytes of margin. Margins that are not multiples of 4 would carry the
// last words past the frame, and margins larger than the frame would make the count wrap, so
// it stops at the frame's end.
size_t BytesBetweenMargins() {
  const int32_t words = kFrameWords - FrameMargins.top / 4 - FrameMargins.bottom / 4;
  if (words <= 0 || FrameMargins.top >= kFrameBytes) return 0;
  const int32_t words_left_in_frame = (kFrameBytes - FrameMargins.top) / 4;
  return static_cast<size_t>(words < words_left_in_frame ? words : words_left_in_frame) * 4;
}

void ClearWords(uint8_t* frame) {
  std::memset(frame + FrameMargins.top, 0, BytesBetweenMargins());
}

}  // namespace

void EnterGraphicsMode(const uint8_t* palette) {
  pc::SetVideoMode(pc::kGraphicsMode);
  pc::SetPaletteBlock(0, 256, palette);
}

void ApplyPalette(const uint8_t* palette) {
  pc::SetPaletteBlock(0, 256, palette);
}

void PresentFrame(uint16_t top, uint16_t bottom) {
  FrameMargins = {top, bottom};
  PresentFrame();
}

void PresentFrame() {
  std::memcpy(pc::VideoMemory() + FrameMargins.top, WorkFrame + FrameMargins.top,
              BytesBetweenMargins());
  pc::FrameCompleted();
}

void ClearFrame(uint16_t top, uint16_t bottom) {
  FrameMargins = {top, bottom};
  ClearFrame();
}

void ClearFrame() {
  ClearWords(WorkFrame);
}

void ClearSavedFrame() {
  ClearWords(SavedFrame);
}

}  // namespace gfx
