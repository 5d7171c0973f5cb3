/*
 * Runs the show's decoder on one block by pointing its global buffers at static ones, so calls
 * must not overlap; bytes may be at most kPackedBufferBytes.
 */
#include "tools/packer/decoded_block.h"

#include <cstring>

#include "gfx/frame_buffers.h"
#include "gfx/picture_codec.h"

namespace tools {

std::vector<uint8_t> DecodedBlock(const uint8_t* block, size_t bytes) {
  static uint8_t packed[gfx::kPackedBufferBytes];
  static uint8_t decoded[gfx::kDecodeBufferBytes];
  // Clearing removes what a longer block left from an earlier call.
  std::memset(packed, 0, sizeof packed);
  std::memcpy(packed, block, bytes);
  gfx::PackedBuffer = packed;
  gfx::DecodeBuffer = decoded;
  gfx::DecodePicture();
  return std::vector<uint8_t>(decoded, decoded + gfx::kDecodedBytes);
}

}  // namespace tools
