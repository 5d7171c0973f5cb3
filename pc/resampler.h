// A polyphase windowed-sinc resampler for 16-bit stereo. The filter is designed from the two
// rates and run in plain IEEE arithmetic (+, -, *, / and sqrt in double and float, no library
// mathematics, no fused multiply-add, every sum in one fixed order), so every build that
// compiles this file, the page's WebAssembly included, gives the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

// The instructions the filter runs on. Each gives the same samples, the same operations in the
// same order on the same eight lanes; the fastest the CPU has is the default.
enum class ResamplerKernel { kPortable, kSse2, kAvx, kWasmSimd };

// Where the filter's coefficients come from: a row worked out beforehand for every place an
// output can fall where those rows are few enough, or two rows weighted for each output. Both
// give the same samples.
enum class ResamplerRows { kExactWhereSmall, kInterpolated };

// The kernels this CPU runs, the fastest last.
std::vector<ResamplerKernel> ResamplerKernelsHere();

class Resampler {
 public:
  // The most input frames one Process takes.
  static constexpr uint32_t kMaxInputFrames = 512;

  Resampler(uint32_t input_rate_hz, uint32_t output_rate_hz);
  Resampler(uint32_t input_rate_hz, uint32_t output_rate_hz, ResamplerKernel kernel,
            ResamplerRows rows = ResamplerRows::kExactWhereSmall);

  // The most output frames one Process or Drain writes.
  uint32_t MaxOutputFrames() const { return max_output_frames_; }
  // Taps of each phase of the filter, a measure of its length.
  uint32_t Taps() const { return taps_; }
  // Resamples `frames` (at most kMaxInputFrames) interleaved stereo frames into `output`, which
  // holds MaxOutputFrames(); returns how many it wrote.
  uint32_t Process(const int16_t* input, uint32_t frames, int16_t* output);
  // The output still held back for the filter's look-ahead, once the input has ended: writes at
  // most MaxOutputFrames() and returns how many, 0 when all is out.
  uint32_t Drain(int16_t* output);

  // An output's place: the coefficients' row (weighted with the next by `weight` where rows are
  // interpolated) and the input line's frame its taps start at.
  struct Output {
    const float* row;
    float weight;
    uint32_t offset;
  };
  // Both channels' sums for each of `count` outputs, into sums[2 * k] and sums[2 * k + 1].
  using Kernel = void (*)(const Output* outputs, uint32_t count, const float* left,
                          const float* right, uint32_t taps, float* sums);

 private:
  static constexpr uint32_t kChannels = 2;
  static constexpr uint32_t kOutputsPerCall = 64;

  void Append(const int16_t* input, uint32_t frames);
  uint32_t Produce(int16_t* output, uint64_t end_of_input);
  void DiscardBefore(uint64_t frame);

  uint32_t input_rate_hz_;
  uint32_t output_rate_hz_;
  Kernel kernel_;
  uint32_t taps_;
  uint32_t half_taps_;
  uint32_t max_output_frames_;
  // Row p (0..kPhases) holds the taps for an output kPhases-ths of a frame p after an input;
  // with exact rows, row r those for an output r * output rate / exact_rows_ periods after.
  std::vector<float> coefficients_;
  uint32_t exact_rows_ = 0;
  uint32_t row_step_ = 0;
  uint32_t next_row_ = 0;
  // Each channel's recent input; line_[c][k] is input frame line_start_ + k - (half_taps_ - 1),
  // frames before the first being silence.
  std::vector<float> line_[kChannels];
  uint64_t line_start_ = 0;
  uint32_t line_frames_ = 0;
  uint64_t input_frames_ = 0;
  // The next output frame: at input frame next_frame_ and r / output rate after, where
  // r * 2^24 = next_fraction_ * output rate + next_error_; the fraction's top 8 bits are the
  // filter's row, the low 16 the weight between it and the next.
  uint64_t next_frame_ = 0;
  uint32_t next_fraction_ = 0;
  uint32_t next_error_ = 0;
  bool draining_ = false;
};

}  // namespace pc
