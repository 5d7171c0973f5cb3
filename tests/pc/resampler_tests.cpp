#include "pc/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "pc/sound_renderer.h"

namespace {

constexpr uint32_t kInputRateHz = pc::kOplSampleRateHz;
constexpr double kPi = 3.141592653589793;

// Interleaved stereo: `left` for the left channel, its negation on the right.
std::vector<int16_t> Stereo(uint32_t frames, const std::function<double(uint32_t)>& left) {
  std::vector<int16_t> samples(2 * frames);
  for (uint32_t i = 0; i < frames; ++i) {
    samples[2 * i] = static_cast<int16_t>(std::lround(left(i)));
    // Negated after rounding, so the channels mirror each other exactly. The left channel must
    // stay above -32768, whose negation does not fit in 16 bits.
    samples[2 * i + 1] = static_cast<int16_t>(-samples[2 * i]);
  }
  return samples;
}

std::vector<int16_t> Resample(uint32_t rate_hz, const std::vector<int16_t>& input,
                              uint32_t chunk_frames,
                              pc::ResamplerKernel kernel = pc::ResamplerKernelsHere().back(),
                              pc::ResamplerRows rows = pc::ResamplerRows::kExactWhereSmall) {
  pc::Resampler resampler(kInputRateHz, rate_hz, kernel, rows);
  std::vector<int16_t> output;
  std::vector<int16_t> block(2 * resampler.MaxOutputFrames());
  const auto keep = [&](uint32_t frames) {
    output.insert(output.end(), block.begin(), block.begin() + 2 * frames);
  };
  for (size_t at = 0; at < input.size() / 2; at += chunk_frames) {
    const auto frames =
        static_cast<uint32_t>(std::min<size_t>(chunk_frames, input.size() / 2 - at));
    keep(resampler.Process(&input[2 * at], frames, block.data()));
  }
  while (const uint32_t frames = resampler.Drain(block.data())) keep(frames);
  return output;
}

// The left channel's root mean square over the middle half, away from the run's ends.
double MiddleRms(const std::vector<int16_t>& output) {
  const size_t frames = output.size() / 2;
  double sum = 0;
  for (size_t i = frames / 4; i < 3 * frames / 4; ++i)
    sum += static_cast<double>(output[2 * i]) * output[2 * i];
  return std::sqrt(sum / static_cast<double>(frames / 2));
}

class ResamplerTest : public testing::TestWithParam<uint32_t> {};

TEST_P(ResamplerTest, GivesOneOutputFrameForEachOutputPeriodOfInputAndKeepsAConstant) {
  const uint32_t rate = GetParam();
  const uint32_t frames = 3 * kInputRateHz / 2;
  const auto output = Resample(rate, Stereo(frames, [](uint32_t) { return 10000; }), 512);
  // The length is frames * rate / input rate rounded up, since a last output period that has only
  // begun still gives a frame. The product is taken in 64 bits because it outgrows 32 at the
  // higher rates.
  ASSERT_EQ(output.size() / 2, (uint64_t{frames} * rate + kInputRateHz - 1) / kInputRateHz);
  // size() counts samples, two to a frame, so an eighth to three eighths of it is the middle half
  // of the frames, clear of the filter's run-in and run-out.
  for (size_t frame = output.size() / 8; frame < 3 * output.size() / 8; ++frame) {
    ASSERT_NEAR(output[2 * frame], 10000, 1) << "frame " << frame;
    ASSERT_EQ(output[2 * frame + 1], -output[2 * frame]) << "frame " << frame;
  }
}

TEST_P(ResamplerTest, TheSameInputInOtherPiecesGivesTheSameOutput) {
  const auto input =
      Stereo(20000, [](uint32_t i) { return 20000 * std::sin(i * 0.37) * std::sin(i * 0.001); });
  // 512 is no multiple of 37, so the pieces end at different places; equal output means the
  // resampler carries its state across calls exactly.
  EXPECT_EQ(Resample(GetParam(), input, 512), Resample(GetParam(), input, 37));
}

TEST_P(ResamplerTest, PassesAOneKilohertzToneAtItsLevel) {
  const auto input = Stereo(
      kInputRateHz, [](uint32_t i) { return 16000 * std::sin(2 * kPi * 1000 * i / kInputRateHz); });
  // The ratio is in decibels; 0.05 dB allows about 0.6 % of the level.
  EXPECT_NEAR(20 * std::log10(MiddleRms(Resample(GetParam(), input, 512)) / MiddleRms(input)), 0,
              0.05);
}

// The pass band reaches 20 kHz or 90% of the lower rate's Nyquist frequency, whichever is
// lower: a tone just below its top keeps its level, where a narrower band would muffle it.
TEST_P(ResamplerTest, PassesAToneNearTheTopOfThePassBandAtItsLevel) {
  const uint32_t rate = GetParam();
  const double pass_band_end_hz = std::min(20000.0, 0.9 * std::min(rate, kInputRateHz) / 2.0);
  const double tone_hz = 0.97 * pass_band_end_hz;
  const auto input = Stereo(kInputRateHz, [&](uint32_t i) {
    return 16000 * std::sin(2 * kPi * tone_hz * i / kInputRateHz);
  });
  EXPECT_NEAR(20 * std::log10(MiddleRms(Resample(rate, input, 512)) / MiddleRms(input)), 0, 0.1)
      << tone_hz << " Hz";
}

// A tone between the output's Nyquist frequency and the input's would fold back into what is
// heard; it must be gone to the output's rounding.
TEST_P(ResamplerTest, RemovesAToneTheOutputRateCannotHold) {
  const uint32_t rate = GetParam();
  if (rate >= kInputRateHz) GTEST_SKIP() << "every input frequency fits";
  // Halfway between the two Nyquist frequencies: for 8000 Hz out of 49716 Hz that is (4000 +
  // 24858) / 2 = 14429 Hz.
  const double tone_hz = (rate / 2.0 + kInputRateHz / 2.0) / 2;
  const auto input = Stereo(kInputRateHz, [&](uint32_t i) {
    return 30000 * std::sin(2 * kPi * tone_hz * i / kInputRateHz);
  });
  // The input's root mean square is about 21213, so staying below 1 means a loss of more than 86
  // dB.
  EXPECT_LT(MiddleRms(Resample(rate, input, 512)), 1.0);
}

// The page and the program run the kernels their CPUs have, on rows worked out beforehand or
// weighted for each output: every way must give the same samples to the last bit, loud input
// included, where a rounding in another order would show.
TEST_P(ResamplerTest, EveryKernelAndEitherRowsGiveTheSameSamples) {
  const auto input = Stereo(6000, [](uint32_t i) {
    return 32767 * std::sin(i * 0.91) * std::cos(i * 0.013) + (i * 7919 % 13) - 6;
  });
  const auto portable = Resample(GetParam(), input, 512, pc::ResamplerKernel::kPortable,
                                 pc::ResamplerRows::kInterpolated);
  for (const pc::ResamplerKernel kernel : pc::ResamplerKernelsHere()) {
    for (const auto rows :
         {pc::ResamplerRows::kExactWhereSmall, pc::ResamplerRows::kInterpolated}) {
      EXPECT_EQ(Resample(GetParam(), input, 512, kernel, rows), portable)
          << "kernel " << static_cast<int>(kernel) << ", rows " << static_cast<int>(rows);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplerTest,
                         testing::Values(8000, 22050, 44100, 48000, 49716, 96000, 192000));

}  // namespace
