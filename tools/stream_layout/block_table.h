// What each block of the data stream is, for the tools that build, check and show it, in the
// order the show reads them; the sizes are the program's own (runtime/stream_blocks.h).
#pragma once

#include <array>
#include <cstddef>

#include "runtime/stream_blocks.h"

namespace tools {

struct StreamBlock {
  const char* name;      // as the build names the block's file
  const char* contents;  // what a person finds in it
  size_t bytes;
};

inline constexpr std::array<StreamBlock, 5> kStreamBlocks = {{
    {"song", "the song (FM9@, 3 instruments, 3 tracks)", runtime::kSongBlockBytes},
    {"title", "title picture, on the spinning plate", runtime::kTitlePictureBytes},
    {"wave1", "first wave picture, wave and twist", runtime::kFirstWavePictureBytes},
    {"wave2", "second wave picture, wave and twist (its palette shows both)",
     runtime::kSecondWavePictureBytes},
    {"ribbon", "ribbon picture, on the tumbling ribbon", runtime::kRibbonPictureBytes},
}};

inline constexpr size_t kStreamBytes = runtime::kStreamBytes;

}  // namespace tools
