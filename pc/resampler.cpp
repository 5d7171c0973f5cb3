#include "pc/resampler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VGASHOW_X86_KERNELS 1
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace pc {

namespace {

// Rows of the filter between one input frame and the next; an output between two rows takes
// both rows' sums, weighted by where it falls.
constexpr uint32_t kPhaseBits = 8;
constexpr uint32_t kPhases = 1 << kPhaseBits;
constexpr uint32_t kWeightBits = 16;
constexpr uint32_t kFractionBits = kPhaseBits + kWeightBits;
// A row for every place an output falls, where they take no more than 1.5 MiB (48000 Hz and
// 44100 Hz from 49716 Hz do): no weighting left to do for each output.
constexpr uint64_t kMostExactCoefficients = 3 << 17;
// Each sum is kept as this many partial sums, each added in a fixed order, which vectorises
// without changing a single rounding.
constexpr uint32_t kLanes = 8;
// Kaiser's design for this stop-band attenuation, which also bounds the pass-band ripple.
constexpr double kAttenuationDb = 100;
constexpr double kPassBandEndHz = 20000;
constexpr double kPassBandEndOfNyquist = 0.9;
constexpr double kPi = 3.141592653589793;

// sin(pi x) by its series, after taking whole half turns off x.
double SinPi(double x) {
  const double turns = x * 0.5;
  const auto nearest = static_cast<int64_t>(turns + (turns >= 0 ? 0.5 : -0.5));
  double r = x - 2 * static_cast<double>(nearest);
  if (r > 0.5) {
    r = 1 - r;
  } else if (r < -0.5) {
    r = -1 - r;
  }
  const double y = kPi * r;
  const double y2 = y * y;
  double term = y;
  double sum = y;
  for (int k = 1; k <= 12; ++k) {
    term = -term * y2 / static_cast<double>((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

double Sinc(double x) {
  return x == 0 ? 1 : SinPi(x) / (kPi * x);
}

// The modified Bessel function of the first kind, order 0, by its series.
double BesselI0(double x) {
  const double quarter_square = x * x / 4;
  double term = 1;
  double sum = 1;
  // Until the terms no longer change the sum; 60 is past that for any argument used here.
  for (int k = 1; k <= 60 && term >= sum * 1e-17; ++k) {
    term = term * quarter_square / static_cast<double>(k * k);
    sum += term;
  }
  return sum;
}

int32_t RoundToInt32(double x) {
  return static_cast<int32_t>(x + (x >= 0 ? 0.5 : -0.5));
}

struct Design {
  uint32_t half_taps;
  // 2 * half_taps, and the zero taps that make it whole lanes.
  uint32_t taps;
  // Cut-off as a fraction of the input rate, doubled: the sinc's scale.
  double scale;
  double kaiser_beta;
};

// The pass band ends at 20 kHz or 90% of the lower rate's Nyquist frequency, whichever is lower;
// the stop band starts at that Nyquist frequency, so nothing above it folds back.
Design DesignFor(uint32_t input_rate_hz, uint32_t output_rate_hz) {
  const double input_rate = input_rate_hz;
  const double nyquist = static_cast<double>(std::min(input_rate_hz, output_rate_hz)) / 2;
  const double pass_end = std::min(kPassBandEndHz, kPassBandEndOfNyquist * nyquist);
  const double transition = 2 * kPi * (nyquist - pass_end) / input_rate;
  const double length = (kAttenuationDb - 7.95) / (2.285 * transition);
  const uint32_t half_taps = static_cast<uint32_t>(length / 2) + 1;
  return Design{
      .half_taps = half_taps,
      .taps = (2 * half_taps + kLanes - 1) / kLanes * kLanes,
      .scale = (pass_end + nyquist) / input_rate,
      .kaiser_beta = 0.1102 * (kAttenuationDb - 8.7),
  };
}

// Row `phase`, tap `tap`: the windowed sinc at tau input frames from the output.
std::vector<float> DesignCoefficients(const Design& design) {
  const uint32_t taps = design.taps;
  const double half = design.half_taps;
  const double window_scale = 1 / BesselI0(design.kaiser_beta);
  std::vector<float> coefficients((kPhases + 1) * taps);
  std::vector<double> row(2 * design.half_taps);
  for (uint32_t phase = 0; phase <= kPhases; ++phase) {
    double sum = 0;
    for (uint32_t tap = 0; tap < row.size(); ++tap) {
      const double tau = static_cast<double>(phase) / kPhases + (half - 1) - tap;
      const double at = tau / half;
      const double inside = 1 - at * at;
      const double window =
          inside > 0 ? BesselI0(design.kaiser_beta * std::sqrt(inside)) * window_scale : 0;
      row[tap] = design.scale * Sinc(design.scale * tau) * window;
      sum += row[tap];
    }
    // Each row passes a constant unchanged, so the phases differ in no gain.
    for (uint32_t tap = 0; tap < row.size(); ++tap) {
      coefficients[phase * taps + tap] = static_cast<float>(row[tap] / sum);
    }
  }
  return coefficients;
}

float WeightOf(uint32_t fraction) {
  return static_cast<float>(fraction & ((1u << kWeightBits) - 1)) /
         static_cast<float>(1u << kWeightBits);
}

int16_t ToSample(double value) {
  if (value >= INT16_MAX) return INT16_MAX;
  if (value <= INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(RoundToInt32(value));
}

// A coefficient between two rows' taps, rounded alike wherever it is worked out.
inline float Between(float before, float after, float weight) {
  return before + (after - before) * weight;
}

float SumOfLanes(const float* lanes) {
  static_assert(kLanes == 8);
  return ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) +
         ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
}

// Each tap's coefficient is the two rows' taps weighted by where the output falls, worked out
// once for both channels (or, without kInterpolate, the one row's, worked out so beforehand);
// then each channel's sum over `taps` (whole lanes) of the coefficients by its recent input,
// kept as kLanes partial sums.
template <bool kInterpolate>
[[gnu::always_inline]] inline void PortableKernel(const float* before, const float* after,
                                                  float weight, const float* left,
                                                  const float* right, uint32_t taps,
                                                  float sums[2]) {
  float lanes_left[kLanes] = {};
  float lanes_right[kLanes] = {};
  for (uint32_t k = 0; k < taps; k += kLanes) {
    for (uint32_t j = 0; j < kLanes; ++j) {
      const float coefficient =
          kInterpolate ? Between(before[k + j], after[k + j], weight) : before[k + j];
      lanes_left[j] += coefficient * left[k + j];
      lanes_right[j] += coefficient * right[k + j];
    }
  }
  sums[0] = SumOfLanes(lanes_left);
  sums[1] = SumOfLanes(lanes_right);
}

#if defined(__wasm_simd128__)

// The same operations as PortableKernel's, lanes 0-3 and 4-7 in two of WebAssembly's vectors.
template <bool kInterpolate>
[[gnu::always_inline]] inline void WasmSimdKernel(const float* before, const float* after,
                                                  float weight, const float* left,
                                                  const float* right, uint32_t taps,
                                                  float sums[2]) {
  const v128_t w = wasm_f32x4_splat(weight);
  v128_t left_low = wasm_f32x4_splat(0);
  v128_t left_high = left_low;
  v128_t right_low = left_low;
  v128_t right_high = left_low;
  for (uint32_t k = 0; k < taps; k += kLanes) {
    v128_t c_low = wasm_v128_load(before + k);
    v128_t c_high = wasm_v128_load(before + k + 4);
    if constexpr (kInterpolate) {
      c_low = wasm_f32x4_add(c_low,
                             wasm_f32x4_mul(wasm_f32x4_sub(wasm_v128_load(after + k), c_low), w));
      c_high = wasm_f32x4_add(
          c_high, wasm_f32x4_mul(wasm_f32x4_sub(wasm_v128_load(after + k + 4), c_high), w));
    }
    left_low = wasm_f32x4_add(left_low, wasm_f32x4_mul(c_low, wasm_v128_load(left + k)));
    left_high = wasm_f32x4_add(left_high, wasm_f32x4_mul(c_high, wasm_v128_load(left + k + 4)));
    right_low = wasm_f32x4_add(right_low, wasm_f32x4_mul(c_low, wasm_v128_load(right + k)));
    right_high = wasm_f32x4_add(right_high, wasm_f32x4_mul(c_high, wasm_v128_load(right + k + 4)));
  }
  float lanes[kLanes];
  wasm_v128_store(lanes, left_low);
  wasm_v128_store(lanes + 4, left_high);
  sums[0] = SumOfLanes(lanes);
  wasm_v128_store(lanes, right_low);
  wasm_v128_store(lanes + 4, right_high);
  sums[1] = SumOfLanes(lanes);
}

#endif

#if defined(VGASHOW_X86_KERNELS)

// The same operations as PortableKernel's, lanes 0-3 and 4-7 in two registers.
template <bool kInterpolate>
[[gnu::always_inline]] inline void Sse2Kernel(const float* before, const float* after, float weight,
                                              const float* left, const float* right, uint32_t taps,
                                              float sums[2]) {
  const __m128 w = _mm_set1_ps(weight);
  __m128 left_low = _mm_setzero_ps();
  __m128 left_high = _mm_setzero_ps();
  __m128 right_low = _mm_setzero_ps();
  __m128 right_high = _mm_setzero_ps();
  for (uint32_t k = 0; k < taps; k += kLanes) {
    __m128 c_low = _mm_loadu_ps(before + k);
    __m128 c_high = _mm_loadu_ps(before + k + 4);
    if constexpr (kInterpolate) {
      c_low = _mm_add_ps(c_low, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(after + k), c_low), w));
      c_high = _mm_add_ps(c_high, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(after + k + 4), c_high), w));
    }
    left_low = _mm_add_ps(left_low, _mm_mul_ps(c_low, _mm_loadu_ps(left + k)));
    left_high = _mm_add_ps(left_high, _mm_mul_ps(c_high, _mm_loadu_ps(left + k + 4)));
    right_low = _mm_add_ps(right_low, _mm_mul_ps(c_low, _mm_loadu_ps(right + k)));
    right_high = _mm_add_ps(right_high, _mm_mul_ps(c_high, _mm_loadu_ps(right + k + 4)));
  }
  alignas(16) float lanes[kLanes];
  _mm_store_ps(lanes, left_low);
  _mm_store_ps(lanes + 4, left_high);
  sums[0] = SumOfLanes(lanes);
  _mm_store_ps(lanes, right_low);
  _mm_store_ps(lanes + 4, right_high);
  sums[1] = SumOfLanes(lanes);
}

// The same operations again, all eight lanes in one register.
template <bool kInterpolate>
[[gnu::always_inline]] __attribute__((target("avx"))) inline void AvxKernel(
    const float* before, const float* after, float weight, const float* left, const float* right,
    uint32_t taps, float sums[2]) {
  const __m256 w = _mm256_set1_ps(weight);
  __m256 left_lanes = _mm256_setzero_ps();
  __m256 right_lanes = _mm256_setzero_ps();
  for (uint32_t k = 0; k < taps; k += kLanes) {
    __m256 c = _mm256_loadu_ps(before + k);
    if constexpr (kInterpolate) {
      c = _mm256_add_ps(c, _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(after + k), c), w));
    }
    left_lanes = _mm256_add_ps(left_lanes, _mm256_mul_ps(c, _mm256_loadu_ps(left + k)));
    right_lanes = _mm256_add_ps(right_lanes, _mm256_mul_ps(c, _mm256_loadu_ps(right + k)));
  }
  // SumOfLanes's order for both channels at once: pairs, then pairs of pairs, then the halves
  // (an addition's operands may come either way round without changing its result).
  const __m256 pairs = _mm256_hadd_ps(left_lanes, right_lanes);
  const __m256 quads = _mm256_hadd_ps(pairs, pairs);
  const __m128 both = _mm_add_ps(_mm256_castps256_ps128(quads), _mm256_extractf128_ps(quads, 1));
  sums[0] = _mm_cvtss_f32(both);
  sums[1] = _mm_cvtss_f32(_mm_shuffle_ps(both, both, 1));
}

#endif

// A run of outputs in one call, so that one output's sums overlap the next one's.
template <bool kInterpolate, auto kOne>
void EachOutput(const Resampler::Output* outputs, uint32_t count, const float* left,
                const float* right, uint32_t taps, float* sums) {
  for (uint32_t k = 0; k < count; ++k) {
    const Resampler::Output& o = outputs[k];
    kOne(o.row, o.row + taps, o.weight, left + o.offset, right + o.offset, taps, sums + 2 * k);
  }
}

#if defined(VGASHOW_X86_KERNELS)
template <bool kInterpolate>
__attribute__((target("avx"))) void EachAvxOutput(const Resampler::Output* outputs, uint32_t count,
                                                  const float* left, const float* right,
                                                  uint32_t taps, float* sums) {
  for (uint32_t k = 0; k < count; ++k) {
    const Resampler::Output& o = outputs[k];
    AvxKernel<kInterpolate>(o.row, o.row + taps, o.weight, left + o.offset, right + o.offset, taps,
                            sums + 2 * k);
  }
}
#endif

// The coefficients of every place an output can fall between two input frames (a remainder of
// r * `remainder_step` output periods), each weighted between the designed rows exactly as the
// kernels weight them, so that either way gives the same samples.
std::vector<float> ExactRows(const std::vector<float>& designed, uint32_t taps,
                             uint32_t output_rate_hz, uint32_t remainder_step) {
  const uint32_t rows = output_rate_hz / remainder_step;
  std::vector<float> exact(uint64_t{rows} * taps);
  for (uint32_t row = 0; row < rows; ++row) {
    const auto fraction =
        static_cast<uint32_t>((uint64_t{row} * remainder_step << kFractionBits) / output_rate_hz);
    const float* before = designed.data() + (fraction >> kWeightBits) * taps;
    const float* after = before + taps;
    const float weight = WeightOf(fraction);
    for (uint32_t tap = 0; tap < taps; ++tap) {
      exact[uint64_t{row} * taps + tap] = Between(before[tap], after[tap], weight);
    }
  }
  return exact;
}

}  // namespace

std::vector<ResamplerKernel> ResamplerKernelsHere() {
  std::vector<ResamplerKernel> kernels{ResamplerKernel::kPortable};
#if defined(__wasm_simd128__)
  kernels.push_back(ResamplerKernel::kWasmSimd);
#endif
#if defined(VGASHOW_X86_KERNELS)
  kernels.push_back(ResamplerKernel::kSse2);
  if (__builtin_cpu_supports("avx")) kernels.push_back(ResamplerKernel::kAvx);
#endif
  return kernels;
}

template <bool kInterpolate>
Resampler::Kernel KernelFor(ResamplerKernel kernel) {
#if defined(__wasm_simd128__)
  if (kernel == ResamplerKernel::kWasmSimd) {
    return EachOutput<kInterpolate, WasmSimdKernel<kInterpolate>>;
  }
#endif
#if defined(VGASHOW_X86_KERNELS)
  if (kernel == ResamplerKernel::kSse2) return EachOutput<kInterpolate, Sse2Kernel<kInterpolate>>;
  if (kernel == ResamplerKernel::kAvx) return EachAvxOutput<kInterpolate>;
#endif
  static_cast<void>(kernel);
  return EachOutput<kInterpolate, PortableKernel<kInterpolate>>;
}

Resampler::Resampler(uint32_t input_rate_hz, uint32_t output_rate_hz)
    : Resampler(input_rate_hz, output_rate_hz, ResamplerKernelsHere().back()) {}

Resampler::Resampler(uint32_t input_rate_hz, uint32_t output_rate_hz, ResamplerKernel kernel,
                     ResamplerRows rows)
    : input_rate_hz_(input_rate_hz), output_rate_hz_(output_rate_hz) {
  const Design design = DesignFor(input_rate_hz, output_rate_hz);
  half_taps_ = design.half_taps;
  taps_ = design.taps;
  coefficients_ = DesignCoefficients(design);
  const uint32_t remainder_step = std::gcd(input_rate_hz % output_rate_hz, output_rate_hz);
  exact_rows_ = output_rate_hz / remainder_step;
  row_step_ = input_rate_hz % output_rate_hz / remainder_step;
  if (rows == ResamplerRows::kExactWhereSmall &&
      uint64_t{exact_rows_} * taps_ <= kMostExactCoefficients) {
    coefficients_ = ExactRows(coefficients_, taps_, output_rate_hz, remainder_step);
    kernel_ = KernelFor<false>(kernel);
  } else {
    exact_rows_ = 0;
    row_step_ = 0;
    kernel_ = KernelFor<true>(kernel);
  }
  max_output_frames_ = static_cast<uint32_t>(
      (uint64_t{kMaxInputFrames} * output_rate_hz + input_rate_hz - 1) / input_rate_hz + 1);
  for (auto& line : line_) line.assign(taps_ + kMaxInputFrames, 0);
  line_frames_ = half_taps_ - 1;
}

uint32_t Resampler::Process(const int16_t* input, uint32_t frames, int16_t* output) {
  assert(frames <= kMaxInputFrames && !draining_);
  Append(input, frames);
  input_frames_ += frames;
  return Produce(output, UINT64_MAX);
}

uint32_t Resampler::Drain(int16_t* output) {
  draining_ = true;
  if (next_frame_ >= input_frames_) return 0;
  Append(nullptr, kMaxInputFrames);
  return Produce(output, input_frames_);
}

// Input frame a is line frame a + half_taps_ - 1: an output at input frame i uses line frames
// i to i + taps_ - 1. Null input is silence.
void Resampler::Append(const int16_t* input, uint32_t frames) {
  DiscardBefore(next_frame_);
  for (uint32_t c = 0; c < kChannels; ++c) {
    float* to = line_[c].data() + line_frames_;
    for (uint32_t i = 0; i < frames; ++i) to[i] = input ? input[kChannels * i + c] : 0;
  }
  line_frames_ += frames;
}

void Resampler::DiscardBefore(uint64_t frame) {
  const auto gone = static_cast<uint32_t>(std::min<uint64_t>(frame - line_start_, line_frames_));
  if (gone == 0) return;
  for (auto& line : line_) {
    std::copy(line.begin() + gone, line.begin() + line_frames_, line.begin());
  }
  line_start_ += gone;
  line_frames_ -= gone;
}

uint32_t Resampler::Produce(int16_t* output, uint64_t end_of_input) {
  const uint64_t step_frames = input_rate_hz_ / output_rate_hz_;
  // The step's remainder times 2^24, as a whole fraction and an error out of the output rate.
  const uint64_t step_scaled = uint64_t{input_rate_hz_ % output_rate_hz_} << kFractionBits;
  const auto step_fraction = static_cast<uint32_t>(step_scaled / output_rate_hz_);
  const auto step_error = static_cast<uint32_t>(step_scaled % output_rate_hz_);
  uint32_t produced = 0;
  Output outputs[kOutputsPerCall];
  float sums[kChannels * kOutputsPerCall];
  for (;;) {
    uint32_t count = 0;
    while (count < kOutputsPerCall && next_frame_ + taps_ <= line_start_ + line_frames_ &&
           next_frame_ < end_of_input) {
      const uint32_t row = exact_rows_ != 0 ? next_row_ : next_fraction_ >> kWeightBits;
      outputs[count++] =
          Output{coefficients_.data() + uint64_t{row} * taps_, WeightOf(next_fraction_),
                 static_cast<uint32_t>(next_frame_ - line_start_)};
      next_frame_ += step_frames;
      next_fraction_ += step_fraction;
      next_error_ += step_error;
      if (next_error_ >= output_rate_hz_) {
        next_error_ -= output_rate_hz_;
        ++next_fraction_;
      }
      if (next_fraction_ >= 1u << kFractionBits) {
        next_fraction_ -= 1u << kFractionBits;
        ++next_frame_;
      }
      next_row_ += row_step_;
      if (next_row_ >= exact_rows_) next_row_ -= exact_rows_;
    }
    if (count == 0) break;
    kernel_(outputs, count, line_[0].data(), line_[1].data(), taps_, sums);
    for (uint32_t k = 0; k < kChannels * count; ++k) {
      output[kChannels * produced + k] = ToSample(sums[k]);
    }
    produced += count;
  }
  assert(produced <= max_output_frames_);
  return produced;
}

}  // namespace pc
