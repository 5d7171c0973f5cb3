// The blocks of the data stream appended to the executable, in the order the show reads them.
#pragma once

#include <array>
#include <cstddef>

namespace tools {

struct StreamBlock {
  const char* name;      // as the build names the block's file
  const char* contents;  // what a person finds in it
  size_t bytes;
};

inline constexpr std::array<StreamBlock, 5> kStreamBlocks = {{
    {"song", "the song (FM9@, 3 instruments, 3 tracks)", 2911},
    {"title", "title picture, on the spinning plate", 8837},
    {"wave1", "first wave picture, wave and twist", 31417},
    {"wave2", "second wave picture, wave and twist (its palette shows both)", 31256},
    {"ribbon", "ribbon picture, on the tumbling ribbon", 6644},
}};

inline constexpr size_t kStreamBytes = 81065;

}  // namespace tools
