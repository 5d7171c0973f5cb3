// A packed picture block as the show decodes it: what the tools check and preview a packing by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

// The palette then the picture (64768 bytes), decoded from the `bytes` of `block` by the show's
// own decoder, on buffers of its own; empty for a block larger than the show's packed buffer,
// which the show never reads.
std::vector<uint8_t> DecodedBlock(const uint8_t* block, size_t bytes);

}  // namespace tools
