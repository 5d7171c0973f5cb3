// Little-endian fields appended to a file image, as both OPL log formats store them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace capture {

inline void AppendLittleEndian(std::vector<uint8_t>& file, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void StoreLittleEndian32(std::vector<uint8_t>& file, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void AppendText(std::vector<uint8_t>& file, std::string_view text) {
  for (const char c : text) file.push_back(static_cast<uint8_t>(c));
}

}  // namespace capture
