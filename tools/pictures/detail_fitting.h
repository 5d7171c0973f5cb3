// Reaching a block's exact packed size by how far a region of detail reaches into a picture.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tools/pictures/canvas.h"

namespace tools {

// A picture in two states: `plain` without its detail, `detailed` with all of it (same
// palette), and the order in which pixels take their detailed value as the region grows.
struct Sketch {
  Canvas plain;
  Canvas detailed;
  std::vector<int> detail_order;  // pixel positions, y * 320 + x
};

// Grows the region of detail until the picture packs to exactly `block_bytes`. Fails, saying
// why, when the plain picture is already too big, the detailed one too small, or no exact
// size can be hit.
bool FitToBlockSize(const Sketch& sketch, size_t block_bytes, Canvas& fitted, std::string& error);

// The pixels for which `in_region` holds, nearest `key` first (ties in a fixed scattered order).
std::vector<int> DetailOrder(const std::function<bool(int x, int y)>& in_region,
                             const std::function<double(int x, int y)>& key);

// A fixed pseudo-random value in 0..1 for a pixel, the same on every build.
double PixelNoise(int x, int y, unsigned salt);

}  // namespace tools
