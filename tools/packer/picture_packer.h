// The packing rules of the stored pictures: Palette and Picture (64768 bytes) to a PackedPicture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

inline constexpr size_t kUnpackedPictureBytes = 64768;

struct Escapes {
  uint8_t long_escape = 0;   // A: value, count high byte, count low byte
  uint8_t short_escape = 0;  // B: value, count
};

// The two smallest byte values absent from the picture. False when fewer than two are absent.
bool FindEscapes(const uint8_t* picture, Escapes& escapes);

// The packed block's byte count, or 0 when the picture cannot be packed. As fast as packing
// without writing anything, for tools that try many variants of a picture.
size_t PackedSize(const uint8_t* picture);

// Packs the 64768 bytes: escapes, one token per maximal run, then the final token A, A, 0, 1.
// A block larger than the 64768-byte PackedBuffer is refused. On failure returns false and says
// why in `error`.
bool PackPicture(const uint8_t* picture, std::vector<uint8_t>& block, std::string& error);

}  // namespace tools
