// Frame comparison for the rasterizer tests: the first differing pixels, by position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace gfx {

// Empty when equal; otherwise up to eight differences as "(x, y) got g want w", bytes past the
// frame's 64000 as "+n".
inline std::string FrameDifferences(const std::vector<uint8_t>& actual,
                                    const std::vector<uint8_t>& expected) {
  std::ostringstream out;
  int reported = 0;
  for (size_t i = 0; i < actual.size() && i < expected.size() && reported < 8; ++i) {
    if (actual[i] == expected[i]) continue;
    if (i < 64000) {
      out << "(" << i % 320 << ", " << i / 320 << ")";
    } else {
      out << "+" << i - 64000;
    }
    out << " got " << int{actual[i]} << " want " << int{expected[i]} << "; ";
    ++reported;
  }
  if (actual.size() != expected.size()) out << "sizes differ";
  return out.str();
}

}  // namespace gfx
