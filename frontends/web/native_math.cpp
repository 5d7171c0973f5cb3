/*
 * Gives the resampler's mathematics the recorded native results instead of the page library's own.
 * A wrapped function turns its arguments into bits and looks them up with its NativeMath value in
 * the sorted table. A hit is returned as the result, and a miss goes on to the real function. The
 * table is constant, so calls share no changing state and may come in any order.
 */
#include "frontends/web/native_math.h"

#include <algorithm>
#include <tuple>

namespace frontends {

// Binary search by function, then x, then y, which works only while the table is sorted in that
// order. An empty table gives nullopt at once.
std::optional<uint64_t> NativeMathAnswerFor(NativeMath function, uint64_t x, uint64_t y) {
  const auto key = [](const NativeMathAnswer& answer) {
    return std::tuple(answer.function, answer.x, answer.y);
  };
  const NativeMathAnswer* end = kNativeMathAnswerTable + kNativeMathAnswerCount;
  const NativeMathAnswer* found = std::lower_bound(
      kNativeMathAnswerTable, end, std::tuple(function, x, y),
      [&](const NativeMathAnswer& answer, const auto& wanted) { return key(answer) < wanted; });
  // lower_bound stops at the first entry not below the wanted key, which may be a neighbour, so
  // the key is compared again in full.
  if (found == end || key(*found) != std::tuple(function, x, y)) return std::nullopt;
  return found->result;
}

}  // namespace frontends

// The linker's --wrap sends every call of these here; __real_ is the page's C library.
namespace {

using frontends::BitCast;
using frontends::NativeMath;

// Matching is by exact bits: sin(1.0) asks for kSin, 0x3ff0000000000000, 0, and an argument one
// bit away goes to `real`.
double Answered(NativeMath function, double x, double y, double (*real)(double, double)) {
  const auto answer =
      frontends::NativeMathAnswerFor(function, BitCast<uint64_t>(x), BitCast<uint64_t>(y));
  return answer ? BitCast<double>(*answer) : real(x, y);
}

float AnsweredFloat(NativeMath function, float x, float (*real)(float)) {
  // Float bits sit in the low half of the 64-bit fields: 1.0f is looked up as 0x3f800000.
  const auto answer = frontends::NativeMathAnswerFor(function, BitCast<uint32_t>(x), 0);
  return answer ? BitCast<float>(static_cast<uint32_t>(*answer)) : real(x);
}

}  // namespace

extern "C" {

// The lambda captures nothing, so it converts to the plain function pointer Answered takes; it
// drops the unused second argument.
#define VGASHOW_WRAPPED_1(name, function)                                               \
  double __real_##name(double);                                                         \
  double __wrap_##name(double x) {                                                      \
    return Answered(function, x, 0, [](double a, double) { return __real_##name(a); }); \
  }
#define VGASHOW_WRAPPED_2(name, function)                                                    \
  double __real_##name(double, double);                                                      \
  double __wrap_##name(double x, double y) {                                                 \
    return Answered(function, x, y, [](double a, double b) { return __real_##name(a, b); }); \
  }
#define VGASHOW_WRAPPED_FLOAT(name, function)                                    \
  float __real_##name(float);                                                    \
  float __wrap_##name(float x) {                                                 \
    return AnsweredFloat(function, x, [](float a) { return __real_##name(a); }); \
  }

VGASHOW_WRAPPED_1(sin, NativeMath::kSin)
VGASHOW_WRAPPED_1(cos, NativeMath::kCos)
VGASHOW_WRAPPED_1(exp, NativeMath::kExp)
VGASHOW_WRAPPED_1(log, NativeMath::kLog)
VGASHOW_WRAPPED_1(asin, NativeMath::kAsin)
VGASHOW_WRAPPED_1(atan, NativeMath::kAtan)
VGASHOW_WRAPPED_2(pow, NativeMath::kPow)
VGASHOW_WRAPPED_2(atan2, NativeMath::kAtan2)
VGASHOW_WRAPPED_FLOAT(sinf, NativeMath::kSinf)
VGASHOW_WRAPPED_FLOAT(cosf, NativeMath::kCosf)

}  // extern "C"
