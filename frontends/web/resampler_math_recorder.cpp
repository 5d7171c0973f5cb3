// Records the C library's answers to the mathematics libsoxr asks while it designs the filter
// that takes Nuked's 49716 Hz to the page's common output rates. The page's own C library
// (musl, in WebAssembly) answers a few hundred of these calls one unit in the last place
// differently, enough to change a 16-bit sample now and then; with the answers recorded here
// the page hears exactly what the native program does.
//   resampler_math_recorder OUTPUT
// Each line: the function, its argument(s) and its result, as the bits of the IEEE values.
#include <dlfcn.h>
#include <soxr.h>

#include <array>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "pc/sound_renderer.h"

namespace {

std::FILE* record = nullptr;

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Record(const char* name, uint64_t x, uint64_t y, uint64_t result) {
  if (record) std::fprintf(record, "%s %" PRIx64 " %" PRIx64 " %" PRIx64 "\n", name, x, y, result);
}

void RecordDouble(const char* name, double x, double y, double result) {
  Record(name, std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y),
         std::bit_cast<uint64_t>(result));
}

void RecordFloat(const char* name, float x, float result) {
  Record(name, std::bit_cast<uint32_t>(x), 0, std::bit_cast<uint32_t>(result));
}

// As the sound renderer makes its resampler.
void DesignResampler(uint32_t output_rate_hz) {
  soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
  io.flags |= SOXR_NO_DITHER;
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  soxr_error_t error = nullptr;
  soxr_t resampler =
      soxr_create(pc::kOplSampleRateHz, output_rate_hz, 2, &error, &io, &quality, nullptr);
  if (error) return;
  std::vector<int16_t> input(2 * 512), output(2 * 4096);
  size_t used = 0;
  size_t produced = 0;
  soxr_process(resampler, input.data(), 512, &used, output.data(), 4096, &produced);
  soxr_process(resampler, nullptr, 0, nullptr, output.data(), 4096, &produced);
  soxr_delete(resampler);
}

}  // namespace

// The library's calls land here first (the executable's symbols come before the C library's).
extern "C" {

#define VGASHOW_RECORDED_1(name)                              \
  double name(double x) {                                     \
    static const auto real = Real<double (*)(double)>(#name); \
    const double result = real(x);                            \
    RecordDouble(#name, x, 0, result);                        \
    return result;                                            \
  }
#define VGASHOW_RECORDED_2(name)                                      \
  double name(double x, double y) {                                   \
    static const auto real = Real<double (*)(double, double)>(#name); \
    const double result = real(x, y);                                 \
    RecordDouble(#name, x, y, result);                                \
    return result;                                                    \
  }
VGASHOW_RECORDED_1(sin)
VGASHOW_RECORDED_1(cos)
VGASHOW_RECORDED_1(exp)
VGASHOW_RECORDED_1(log)
VGASHOW_RECORDED_1(asin)
VGASHOW_RECORDED_1(atan)
VGASHOW_RECORDED_2(pow)
VGASHOW_RECORDED_2(atan2)

// GCC joins a sine and a cosine of one angle into one call; the page's build asks for each.
void sincos(double x, double* sine, double* cosine) {
  static const auto real = Real<void (*)(double, double*, double*)>("sincos");
  real(x, sine, cosine);
  RecordDouble("sin", x, 0, *sine);
  RecordDouble("cos", x, 0, *cosine);
}

void sincosf(float x, float* sine, float* cosine) {
  static const auto real = Real<void (*)(float, float*, float*)>("sincosf");
  real(x, sine, cosine);
  RecordFloat("sinf", x, *sine);
  RecordFloat("cosf", x, *cosine);
}

float sinf(float x) {
  static const auto real = Real<float (*)(float)>("sinf");
  const float result = real(x);
  RecordFloat("sinf", x, result);
  return result;
}

float cosf(float x) {
  static const auto real = Real<float (*)(float)>("cosf");
  const float result = real(x);
  RecordFloat("cosf", x, result);
  return result;
}

}  // extern "C"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: resampler_math_recorder OUTPUT\n");
    return 2;
  }
  record = std::fopen(argv[1], "w");
  if (!record) {
    std::perror(argv[1]);
    return 1;
  }
  for (const uint32_t rate_hz : {48000u, 44100u}) DesignResampler(rate_hz);
  return std::fclose(record) == 0 ? 0 : 1;
}
