// Pictures packed to their blocks' exact sizes: padded where the decoder never reads when they
// pack smaller, simplified step by step when they pack larger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/make/palette_reduction.h"

namespace tools {

// Colours closer than this to the run they follow are the most that details are merged into
// it; beyond it a picture would no longer be the one given.
inline constexpr int kMostMergeDistance = 96;
// The fewest colours a picture is reduced to while simplifying.
inline constexpr int kFewestColours = 16;

struct FittedPictures {
  ReducedScreens reduced;                    // the shared palette and each picture's pixels
  std::vector<std::vector<uint8_t>> blocks;  // each exactly its block's size
  std::string given_up;  // what simplifying cost, for the user; empty when nothing was
};

// Reduces `screens` to one palette and packs screen i into exactly block_bytes[i] bytes. When
// even the simplest form does not fit, returns false with `error` giving the sizes.
bool FitToBlocks(const std::vector<const std::vector<uint8_t>*>& screens,
                 const std::vector<size_t>& block_bytes, const std::vector<std::string>& names,
                 const Reduction& requested, FittedPictures& fitted, std::string& error);

// Palette then Picture, the 64768 bytes a block decodes to.
std::vector<uint8_t> Unpacked(const std::array<uint8_t, 768>& palette,
                              const std::vector<uint8_t>& pixels);

// Pixels whose colour lies within `distance` (8-bit RGB) of the run they follow join the run.
std::vector<uint8_t> MergeDetails(const std::vector<uint8_t>& pixels,
                                  const std::array<uint8_t, 768>& palette, int distance);

}  // namespace tools
