// Whole files read and written in one call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace support {

// Empty when the file cannot be read.
std::string ReadWholeFile(const std::string& path);
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// The little-endian 32-bit field at `at` of a file's bytes (a header's length, say).
template <typename Bytes>
uint32_t LittleEndian32At(const Bytes& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace support
