// The Bresenham walk shared by the textured lines and the edge trace.
#pragma once

#include <cstdint>

#include "gfx/major_length_division.h"

namespace gfx {

// Walks from (x1, y1) to (x2, y2) in `length` steps, visiting length + 1 points. The major axis
// is x unless dy > dx; each step moves along it, and also along the minor axis when the error
// term, before the step, is not negative.
class LineWalk {
 public:
  LineWalk(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // 32 bits: the edge trace takes any 16-bit ends, whose distance can exceed 32767.
    const int32_t dx = x2 >= x1 ? x2 - x1 : x1 - x2;
    const int32_t dy = y2 >= y1 ? y2 - y1 : y1 - y2;
    x_major_ = dx >= dy;
    const int32_t major = x_major_ ? dx : dy;
    const int32_t minor = x_major_ ? dy : dx;
    length_ = static_cast<uint16_t>(major);
    minor_length_ = static_cast<uint16_t>(minor);
    x_step_ = x1 <= x2 ? 1 : -1;
    y_step_ = y1 <= y2 ? 1 : -1;
    error_ = 2 * minor - major;
    error_without_minor_step_ = 2 * minor;
    error_with_minor_step_ = 2 * minor - 2 * major;
  }

  uint16_t Length() const { return length_; }
  // A row or a column: the walk never moves along its minor axis.
  bool Straight() const { return minor_length_ == 0; }
  bool XMajor() const { return x_major_; }
  int16_t XStep() const { return x_step_; }
  int16_t YStep() const { return y_step_; }

  // The minor steps in closed form, for walks between on-screen ends (at most 319 steps):
  // after k steps the walk has taken (kMinorCountStart + k x MinorRate()) >> kMinorRateBits of
  // them, floor(k x minor / major + 1/2), the count the error term reaches one dependent step
  // at a time. The rate is rounded up, and its error, below k / 2^18, never carries the sum
  // past the next multiple of 1 / (2 major).
  static constexpr int kMinorRateBits = 18;
  static constexpr uint32_t kMinorCountStart = uint32_t{1} << (kMinorRateBits - 1);
  uint32_t MinorRate() const {
    if (length_ == 0) return 0;
    return DivideByMajor((uint32_t{minor_length_} << kMinorRateBits) + length_ - 1, length_);
  }

  // Advances the error term by one step; true when this step also moves along the minor axis.
  // Written without a branch: the minor steps of a slanted line follow no pattern a branch
  // predictor could learn.
  bool Step() {
    const bool minor_step = error_ >= 0;
    error_ += minor_step ? error_with_minor_step_ : error_without_minor_step_;
    return minor_step;
  }

 private:
  uint16_t length_;
  uint16_t minor_length_;
  bool x_major_;
  int16_t x_step_;
  int16_t y_step_;
  int32_t error_;
  int32_t error_without_minor_step_;
  int32_t error_with_minor_step_;
};

}  // namespace gfx
