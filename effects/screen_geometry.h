// Points and lines as the effects hand them to the drawing primitives.
#pragma once

#include <cstdint>

namespace effects {

struct ScreenPoint {
  int16_t x;
  int16_t y;
};

struct ScreenLine {
  ScreenPoint from;
  ScreenPoint to;
};

}  // namespace effects
