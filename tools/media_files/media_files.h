// Whole-file reads and all-or-nothing writes for the media tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// On failure returns false and says why in `error`.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Writes to a temporary file beside `path` and renames it into place, so that a failed or
// interrupted run never leaves a partial output behind.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);

}  // namespace tools
