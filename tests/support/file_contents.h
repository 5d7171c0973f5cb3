// Whole files read and written in one call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// Empty when the file cannot be read.
std::string ReadWholeFile(const std::string& path);
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace support
