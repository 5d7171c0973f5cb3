/*
 * Run-length packs palette and pixels as one sequence of 64768 bytes, marking runs with two byte
 * values the picture does not use. PackedSize and PackPicture walk the same maximal runs, so the
 * sizes in TokenBytes must match the tokens PackPicture writes.
 */
#include "tools/packer/picture_packer.h"

#include <array>

namespace tools {

namespace {

constexpr size_t kShortRunMin = 3;
constexpr size_t kLongRunMin = 256;
constexpr size_t kHeaderBytes = 2;
constexpr size_t kFinalTokenBytes = 4;

size_t RunLength(const uint8_t* picture, size_t at) {
  size_t end = at + 1;
  while (end < kUnpackedPictureBytes && picture[end] == picture[at]) ++end;
  return end - at;
}

// Runs of 1 or 2 are cheaper as plain bytes than as a token of 3. A count up to 255 fits one byte;
// from 256 on it takes two.
size_t TokenBytes(size_t run) {
  if (run < kShortRunMin) return run;
  return run < kLongRunMin ? 3 : 4;
}

}  // namespace

bool FindEscapes(const uint8_t* picture, Escapes& escapes) {
  std::array<bool, 256> used{};
  for (size_t i = 0; i < kUnpackedPictureBytes; ++i) used[picture[i]] = true;
  int found = 0;
  for (int value = 0; value < 256 && found < 2; ++value) {
    // With 64 and 65 as the lowest unused values, the long escape becomes 64 and the short one 65.
    if (used[value]) continue;
    (found == 0 ? escapes.long_escape : escapes.short_escape) = static_cast<uint8_t>(value);
    ++found;
  }
  return found == 2;
}

size_t PackedSize(const uint8_t* picture) {
  Escapes escapes;
  if (!FindEscapes(picture, escapes)) return 0;
  size_t bytes = kHeaderBytes + kFinalTokenBytes;
  for (size_t at = 0; at < kUnpackedPictureBytes;) {
    const size_t run = RunLength(picture, at);
    bytes += TokenBytes(run);
    at += run;
  }
  return bytes;
}

bool PackPicture(const uint8_t* picture, std::vector<uint8_t>& block, std::string& error) {
  Escapes escapes;
  if (!FindEscapes(picture, escapes)) {
    error =
        "the picture uses more than 254 of the 256 byte values; packing needs two unused values "
        "as escapes";
    return false;
  }
  const uint8_t a = escapes.long_escape, b = escapes.short_escape;
  block.assign({a, b});
  for (size_t at = 0; at < kUnpackedPictureBytes;) {
    const size_t run = RunLength(picture, at);
    const uint8_t value = picture[at];
    if (run < kShortRunMin) {
      block.insert(block.end(), run, value);
    } else if (run < kLongRunMin) {
      block.insert(block.end(), {b, value, static_cast<uint8_t>(run)});
    } else {
      // A run of 300 is stored as counts 1 and 44. The longest possible run, 64768, still fits the
      // 16 bits.
      block.insert(block.end(),
                   {a, value, static_cast<uint8_t>(run >> 8), static_cast<uint8_t>(run)});
    }
    at += run;
  }
  // No run can produce this token, since its value is the escape itself, which the picture never
  // contains.
  block.insert(block.end(), {a, a, 0, 1});
  // Scattered pixels gain nothing from packing, and the header and final token add 6 bytes, so a
  // block can outgrow its picture.
  if (block.size() > kUnpackedPictureBytes) {
    error = "the picture packs to " + std::to_string(block.size()) +
            " bytes, more than the 64768 the show reads a picture block into";
    return false;
  }
  return true;
}

}  // namespace tools
