// The program's icon: a picture as a 4:3 monitor shows it, scaled down into a square with
// transparent bands above and below.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/pictures/canvas.h"

namespace tools {

// `size` x `size` RGBA pixels, rows top to bottom. Each icon pixel is the average of the
// picture's pixels under it, weighted by how much of each it covers, so that thin strokes
// thin out instead of vanishing.
std::vector<uint8_t> IconImage(const Canvas& picture, int size);

}  // namespace tools
