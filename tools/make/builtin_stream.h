// The built-in show's data stream, as the build made it.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

std::vector<uint8_t> BuiltinStream();

}  // namespace tools
