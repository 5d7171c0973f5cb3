// Words set in a console font, scaled up into a mask the pictures colour in.
#pragma once

#include <string>
#include <vector>

#include "tools/pictures/canvas.h"
#include "tools/psf/psf_font.h"

namespace tools {

// One flag per pixel of the picture.
using Mask = std::vector<bool>;

Mask EmptyMask();

// Sets `text` (ASCII) with each font pixel scale_x wide and scale_y tall, centred on column
// `centre_x`, its top at row `top`.
void SetWord(const PsfFont& font, const std::string& text, int centre_x, int top, int scale_x,
             int scale_y, Mask& mask);

inline bool MaskAt(const Mask& mask, int x, int y) {
  return x >= 0 && x < kWidth && y >= 0 && y < kHeight && mask[y * kWidth + x];
}

}  // namespace tools
