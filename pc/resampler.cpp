#include "pc/resampler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace pc {

namespace {

// Rows of the filter between one input frame and the next; an output between two rows takes
// both rows' sums, weighted by where it falls.
constexpr uint32_t kPhases = 256;
constexpr uint32_t kWeightBits = 16;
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

int16_t ToSample(double value) {
  if (value >= INT16_MAX) return INT16_MAX;
  if (value <= INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(RoundToInt32(value));
}

float SumOfLanes(const float* lanes) {
  static_assert(kLanes == 8);
  return ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) +
         ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
}

struct Sums {
  float before;
  float after;
};

// The sums of x[k] * before[k] and of x[k] * after[k] over `taps` (whole lanes).
Sums Dot(const float* before, const float* after, const float* x, uint32_t taps) {
  float lanes_before[kLanes] = {};
  float lanes_after[kLanes] = {};
  for (uint32_t k = 0; k < taps; k += kLanes) {
    for (uint32_t j = 0; j < kLanes; ++j) {
      lanes_before[j] += before[k + j] * x[k + j];
      lanes_after[j] += after[k + j] * x[k + j];
    }
  }
  return Sums{SumOfLanes(lanes_before), SumOfLanes(lanes_after)};
}

}  // namespace

Resampler::Resampler(uint32_t input_rate_hz, uint32_t output_rate_hz)
    : input_rate_hz_(input_rate_hz), output_rate_hz_(output_rate_hz) {
  const Design design = DesignFor(input_rate_hz, output_rate_hz);
  half_taps_ = design.half_taps;
  taps_ = design.taps;
  coefficients_ = DesignCoefficients(design);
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
  const uint32_t step_remainder = input_rate_hz_ % output_rate_hz_;
  uint32_t produced = 0;
  while (next_frame_ + taps_ <= line_start_ + line_frames_ && next_frame_ < end_of_input) {
    const uint64_t scaled = uint64_t{next_remainder_} * kPhases;
    const auto phase = static_cast<uint32_t>(scaled / output_rate_hz_);
    const double weight =
        static_cast<double>(((scaled % output_rate_hz_) << kWeightBits) / output_rate_hz_) /
        (1 << kWeightBits);
    const float* before = coefficients_.data() + phase * taps_;
    const float* after = before + taps_;
    const auto offset = static_cast<size_t>(next_frame_ - line_start_);
    for (uint32_t c = 0; c < kChannels; ++c) {
      const float* x = line_[c].data() + offset;
      const Sums sums = Dot(before, after, x, taps_);
      const double sum_before = sums.before;
      output[kChannels * produced + c] = ToSample(sum_before + (sums.after - sum_before) * weight);
    }
    ++produced;
    next_frame_ += step_frames;
    next_remainder_ += step_remainder;
    if (next_remainder_ >= output_rate_hz_) {
      next_remainder_ -= output_rate_hz_;
      ++next_frame_;
    }
  }
  assert(produced <= max_output_frames_);
  return produced;
}

}  // namespace pc
