// libFuzzer target: DecodePicture on any bytes must read only the PackedBuffer and write only
// the DecodeBuffer. Both are allocated at their exact sizes so that AddressSanitizer sees any
// step outside them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "gfx/frame_buffers.h"
#include "gfx/picture_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto packed = std::make_unique<uint8_t[]>(gfx::kPackedBufferBytes);
  static const auto decoded = std::make_unique<uint8_t[]>(gfx::kDecodeBufferBytes);
  // The input fills the PackedBuffer from its start; a short input leaves zeros after it.
  const size_t used = std::min<size_t>(size, gfx::kPackedBufferBytes);
  std::memcpy(packed.get(), data, used);
  std::memset(packed.get() + used, 0, gfx::kPackedBufferBytes - used);
  gfx::PackedBuffer = packed.get();
  gfx::DecodeBuffer = decoded.get();
  gfx::DecodePicture();
  return 0;
}
