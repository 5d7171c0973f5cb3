// The picture and frame buffers every effect shares.
#pragma once

#include <cstdint>

namespace gfx {

inline constexpr uint16_t kPaletteBytes = 768;
inline constexpr uint16_t kPictureBytes = 64000;
inline constexpr uint16_t kDecodedBytes = kPaletteBytes + kPictureBytes;  // 64768
inline constexpr uint16_t kDecodeBufferBytes = 64800;
inline constexpr uint16_t kPackedBufferBytes = 64768;
inline constexpr uint16_t kFrameBytes = 64000;

// Allocated by the shell (the packed buffer only around one decode); null when not held.
extern uint8_t* DecodeBuffer;
extern uint8_t* PackedBuffer;
extern uint8_t* WorkFrame;
extern uint8_t* SavedFrame;

// The Picture part of the DecodeBuffer: the most recently decoded picture.
inline uint8_t* Picture() {
  return DecodeBuffer + kPaletteBytes;
}

}  // namespace gfx
