#include "tools/packer/decoded_block.h"

#include <algorithm>

#include "gfx/frame_buffers.h"
#include "gfx/picture_codec.h"

namespace tools {

std::vector<uint8_t> DecodedBlock(const uint8_t* block, size_t bytes) {
  if (bytes > gfx::kPackedBufferBytes) return {};
  // The rest of the packed buffer is zero, as a short block leaves a cleared buffer.
  std::vector<uint8_t> packed(gfx::kPackedBufferBytes, 0);
  std::copy_n(block, bytes, packed.begin());
  std::vector<uint8_t> decoded(gfx::kDecodeBufferBytes, 0);
  // The show's decoder works through its two buffers: lent these for the call, then given
  // back what they held, so that nothing is left pointing here.
  uint8_t* const show_packed = gfx::PackedBuffer;
  uint8_t* const show_decoded = gfx::DecodeBuffer;
  gfx::PackedBuffer = packed.data();
  gfx::DecodeBuffer = decoded.data();
  gfx::DecodePicture();
  gfx::PackedBuffer = show_packed;
  gfx::DecodeBuffer = show_decoded;
  decoded.resize(gfx::kDecodedBytes);
  return decoded;
}

}  // namespace tools
