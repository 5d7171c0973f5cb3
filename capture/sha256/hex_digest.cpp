/*
 * Splits each byte into its high and low four bits, so 0x0a comes out as "0a".
 */
#include "capture/sha256.h"

namespace capture {

std::string HexDigest(const std::array<uint8_t, 32>& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(64);
  for (const uint8_t byte : digest) {
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

}  // namespace capture
