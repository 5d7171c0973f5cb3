// The DOS environment block and the PATH search.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The block of a machine whose environment holds `strings` (name=value each), for the
// program at `program_path`.
std::vector<uint8_t> MakeEnvironmentBlock(const std::vector<std::string>& strings,
                                          const std::string& program_path);

// name=value strings, each zero-terminated, an empty string, a 16-bit little-endian count
// and, when the count is 1, the zero-terminated full path of the program file.
std::span<const uint8_t> GetEnvironmentBlock();
// The rest of the first environment string that starts with name and "="; at most 255
// characters; empty when there is none.
std::string GetEnvironmentValue(std::string_view name);
// Tries name, then each entry of the ':'-separated list joined with '/' (none added after an
// entry ending in '/'); the first try naming a regular file, else empty.
std::string SearchFile(std::string_view name, std::string_view list);

}  // namespace pc
