// The native C library's answers to the resampler's filter design, where the page's own C
// library answers otherwise (see resampler_math_recorder.cpp). The page's build routes these
// functions through NativeMathAnswerFor first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace frontends {

enum class NativeMath : uint8_t {
  kSin,
  kCos,
  kExp,
  kLog,
  kAsin,
  kAtan,
  kPow,
  kAtan2,
  kSinf,
  kCosf
};

// Arguments and result as the bits of their IEEE values; `y` is 0 for one-argument functions.
struct NativeMathAnswer {
  NativeMath function;
  uint64_t x;
  uint64_t y;
  uint64_t result;
};

// Sorted by function, x, y (made at build time by resampler_math_checker).
extern const NativeMathAnswer kNativeMathAnswerTable[];
extern const size_t kNativeMathAnswerCount;

std::optional<uint64_t> NativeMathAnswerFor(NativeMath function, uint64_t x, uint64_t y);

// std::bit_cast, which Emscripten's C++ library lacks.
template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace frontends
