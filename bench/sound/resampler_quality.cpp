// Our resampler against libsoxr at HQ (what the program used before), from Nuked's 49716 Hz to
// each output rate, both through 16-bit stereo in the renderer's 512-frame chunks:
//   pass-band ripple: the spread of the gain over 48 tones from 20 Hz to the pass band's end
//     (20 kHz or 0.45 of the output rate, whichever is lower);
//   stop band: the least attenuation of 48 tones between the output's and the input's Nyquist
//     frequency, measured where each folds back to (down-sampling), or of the images of 48
//     pass-band tones mirrored about the input's Nyquist frequency (up-sampling);
//   sweep alias: the loudest 20 ms of the output, relative to the input's level, while a sine
//     sweeping 20 Hz to 24858 Hz in 4 s is above the output's Nyquist frequency;
//   speed: ms per minute of stereo sound, median and spread of 5 turns, taken in turn with
//     libsoxr at HQ and at VHQ given our pass band's end and stop band's start.
//   resampler_quality [RATE...]   (default 8000 22050 44100 48000 96000 192000)
//   resampler_quality --speeds RATE   the speeds alone, one JSON line: each turn's ms, ours and
//                                     libsoxr VHQ's at our bands (make bench's row)
#include <soxr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/resampler.h"
#include "pc/sound_renderer.h"

namespace {

constexpr double kInputRate = pc::kOplSampleRateHz;
constexpr double kPi = 3.141592653589793;
constexpr double kLevel = 16384;
constexpr uint32_t kChunk = 512;
constexpr int kTones = 48;
constexpr int kTurns = 5;

using Samples = std::vector<int16_t>;
using Run = std::function<Samples(const Samples&)>;

Samples Ours(uint32_t rate, const Samples& input) {
  pc::Resampler resampler(pc::kOplSampleRateHz, rate);
  Samples output;
  Samples block(2 * resampler.MaxOutputFrames());
  const auto keep = [&](uint32_t frames) {
    output.insert(output.end(), block.begin(), block.begin() + 2 * frames);
  };
  for (size_t at = 0; at < input.size() / 2; at += kChunk) {
    const auto frames = static_cast<uint32_t>(std::min<size_t>(kChunk, input.size() / 2 - at));
    keep(resampler.Process(&input[2 * at], frames, block.data()));
  }
  while (const uint32_t frames = resampler.Drain(block.data())) keep(frames);
  return output;
}

// Ours ends its pass band at 20 kHz or 0.9 of the lower rate's Nyquist frequency and starts its
// stop band at that Nyquist frequency.
double OurPassBandEnd(uint32_t rate) {
  const double nyquist = std::min<double>(rate, kInputRate) / 2;
  return std::min(20000.0, 0.9 * nyquist) / nyquist;
}

// libsoxr at `recipe` (SOXR_HQ as the program used, or SOXR_VHQ), with the pass band and the
// stop band ours has when `our_bands`.
Samples Soxr(uint32_t rate, const Samples& input, unsigned long recipe, bool our_bands) {
  soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
  io.flags |= SOXR_NO_DITHER;
  soxr_quality_spec_t quality = soxr_quality_spec(recipe, 0);
  if (our_bands) {
    quality.passband_end = OurPassBandEnd(rate);
    quality.stopband_begin = 1;
  }
  soxr_t soxr = soxr_create(kInputRate, rate, 2, nullptr, &io, &quality, nullptr);
  Samples output;
  Samples block(2 * 4096);
  size_t at = 0;
  for (;;) {
    const size_t frames = std::min<size_t>(kChunk, input.size() / 2 - at);
    size_t used = 0;
    size_t made = 0;
    soxr_process(soxr, frames ? &input[2 * at] : nullptr, frames, &used, block.data(), 4096, &made);
    output.insert(output.end(), block.begin(), block.begin() + 2 * made);
    at += used;
    if (frames == 0 && made == 0) break;
  }
  soxr_delete(soxr);
  return output;
}

Samples Tone(double hz, double seconds) {
  const auto frames = static_cast<size_t>(seconds * kInputRate);
  Samples samples(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    samples[2 * i] = samples[2 * i + 1] =
        static_cast<int16_t>(std::lround(kLevel * std::sin(2 * kPi * hz * i / kInputRate)));
  }
  return samples;
}

// The left channel's amplitude at `hz`, Hann-windowed over the middle half of the output.
double AmplitudeAt(const Samples& output, double rate, double hz) {
  const size_t frames = output.size() / 2;
  const size_t first = frames / 4;
  const size_t count = frames / 2;
  const std::complex<double> turn = std::polar(1.0, -2 * kPi * hz / rate);
  std::complex<double> phasor = 1;
  std::complex<double> sum = 0;
  double weights = 0;
  for (size_t i = 0; i < count; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * kPi * i / count);
    sum += w * static_cast<double>(output[2 * (first + i)]) * phasor;
    weights += w;
    phasor *= turn;
  }
  return 2 * std::abs(sum) / weights;
}

// Below this an output is all zero samples: nothing to measure.
constexpr double kSilentDb = -200;

double Db(double ratio) {
  return 20 * std::log10(std::max(ratio, 1e-12));
}

std::string Figure(double db) {
  if (std::abs(db) >= -kSilentDb) return "silent";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", db);
  return text;
}

double Between(double low, double high, int i, int count) {
  return low + (high - low) * i / (count - 1);
}

double PassEnd(double rate) {
  return std::min(20000.0, 0.45 * rate);
}

// Spread of the gain, in dB, over the pass band.
double Ripple(const Run& run, double rate) {
  double lowest = 1e9;
  double highest = -1e9;
  for (int i = 0; i < kTones; ++i) {
    const double hz = Between(20, PassEnd(rate), i, kTones);
    const double gain = Db(AmplitudeAt(run(Tone(hz, 2)), rate, hz) / kLevel);
    lowest = std::min(lowest, gain);
    highest = std::max(highest, gain);
  }
  return highest - lowest;
}

double Folded(double hz, double rate) {
  const double folded = std::fmod(hz, rate);
  return folded > rate / 2 ? rate - folded : folded;
}

// The least attenuation, in dB, of what should be gone.
double StopBand(const Run& run, double rate) {
  double least = 1e9;
  for (int i = 0; i < kTones; ++i) {
    double hz;
    double heard_at;
    if (rate < kInputRate) {
      hz = Between(rate / 2 + 1, kInputRate / 2 - 1, i, kTones);
      heard_at = Folded(hz, rate);
    } else {
      hz = Between(20, PassEnd(kInputRate), i, kTones);
      heard_at = kInputRate - hz;
      if (heard_at >= rate / 2) continue;
    }
    least = std::min(least, -Db(AmplitudeAt(run(Tone(hz, 2)), rate, heard_at) / kLevel));
  }
  return least;
}

// The loudest 20 ms of the output while the sweep is above the output's Nyquist frequency.
double SweepAlias(const Run& run, double rate) {
  constexpr double kSeconds = 4;
  const double top = kInputRate / 2;
  const auto frames = static_cast<size_t>(kSeconds * kInputRate);
  Samples sweep(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / kInputRate;
    const double phase = 2 * kPi * (20 * t + (top - 20) * t * t / (2 * kSeconds));
    sweep[2 * i] = sweep[2 * i + 1] = static_cast<int16_t>(std::lround(kLevel * std::sin(phase)));
  }
  const Samples output = run(sweep);
  // The sweep passes the Nyquist frequency here; the filter reaches 10 ms either side.
  const double from = (rate / 2 - 20) / (top - 20) * kSeconds + 0.01;
  const auto block = static_cast<size_t>(0.02 * rate);
  double loudest = 0;
  for (auto at = static_cast<size_t>(from * rate);
       at + block <= output.size() / 2 && at + block < (kSeconds - 0.01) * rate; at += block / 2) {
    double sum = 0;
    for (size_t i = at; i < at + block; ++i) sum += std::pow(output[2 * i], 2.0);
    loudest = std::max(loudest, std::sqrt(sum / block));
  }
  return Db(loudest / (kLevel / std::sqrt(2.0)));
}

struct Speed {
  double median;
  double low;
  double high;
};

Speed Summary(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return Speed{ms[ms.size() / 2], ms.front(), ms.back()};
}

// ms to resample a minute: ours, libsoxr at HQ and at VHQ with our bands, taken in turns, and
// each turn's ratio of ours to the latter.
struct Speeds {
  Speed ours;
  Speed soxr_hq;
  Speed soxr_vhq;
  Speed ours_to_vhq;
};

struct Turns {
  std::vector<double> ours;
  std::vector<double> hq;
  std::vector<double> vhq;
};

Turns TakeTurns(const Run& ours, const Run& soxr_hq, const Run& soxr_vhq) {
  Samples minute = Tone(1000, 60);
  for (size_t i = 0; i < minute.size(); ++i) minute[i] = static_cast<int16_t>(minute[i] + i % 97);
  const auto time = [&](const Run& run) {
    const auto start = std::chrono::steady_clock::now();
    const Samples output = run(minute);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return output.empty() ? 0 : took.count();
  };
  Turns turns;
  for (int turn = 0; turn < kTurns; ++turn) {
    turns.ours.push_back(time(ours));
    turns.hq.push_back(time(soxr_hq));
    turns.vhq.push_back(time(soxr_vhq));
  }
  return turns;
}

Speeds TakeSpeeds(const Run& ours, const Run& soxr_hq, const Run& soxr_vhq) {
  const Turns turns = TakeTurns(ours, soxr_hq, soxr_vhq);
  std::vector<double> ratios;
  for (size_t i = 0; i < turns.ours.size(); ++i) ratios.push_back(turns.ours[i] / turns.vhq[i]);
  return Speeds{Summary(turns.ours), Summary(turns.hq), Summary(turns.vhq), Summary(ratios)};
}

std::string JsonList(const std::vector<double>& values) {
  std::string text = "[";
  for (const double value : values) {
    text += (text.size() > 1 ? ", " : "") + std::to_string(value);
  }
  return text + "]";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--speeds") {
    const auto rate = static_cast<uint32_t>(std::atoi(argv[2]));
    const Turns turns =
        TakeTurns([rate](const Samples& in) { return Ours(rate, in); },
                  [rate](const Samples& in) { return Soxr(rate, in, SOXR_HQ, false); },
                  [rate](const Samples& in) { return Soxr(rate, in, SOXR_VHQ, true); });
    std::printf("{\"ours_ms\": %s, \"soxr_vhq_ms\": %s}\n", JsonList(turns.ours).c_str(),
                JsonList(turns.vhq).c_str());
    return 0;
  }
  std::vector<uint32_t> rates;
  for (int i = 1; i < argc; ++i) rates.push_back(static_cast<uint32_t>(std::atoi(argv[i])));
  if (rates.empty()) rates = {8000, 22050, 44100, 48000, 96000, 192000};
  std::printf(
      "| rate | taps | ripple dB ours / soxr | stop band dB ours / soxr |"
      " sweep alias dB ours / soxr | ms per minute ours / soxr HQ / soxr VHQ, our bands |"
      " ours / VHQ |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const uint32_t rate : rates) {
    const Run ours = [rate](const Samples& in) { return Ours(rate, in); };
    const Run soxr = [rate](const Samples& in) { return Soxr(rate, in, SOXR_HQ, false); };
    const Run soxr_vhq = [rate](const Samples& in) { return Soxr(rate, in, SOXR_VHQ, true); };
    const std::string alias =
        rate < kInputRate ? Figure(SweepAlias(ours, rate)) + " / " + Figure(SweepAlias(soxr, rate))
                          : "-";
    const Speeds speeds = TakeSpeeds(ours, soxr, soxr_vhq);
    const auto ms = [](const Speed& s) {
      char text[48];
      std::snprintf(text, sizeof text, "%.0f (%.0f-%.0f)", s.median, s.low, s.high);
      return std::string(text);
    };
    std::printf("| %u | %u | %.4f / %.4f | %s / %s | %s | %s / %s / %s | %.2fx (%.2f-%.2f) |\n",
                rate, pc::Resampler(pc::kOplSampleRateHz, rate).Taps(), Ripple(ours, rate),
                Ripple(soxr, rate), Figure(StopBand(ours, rate)).c_str(),
                Figure(StopBand(soxr, rate)).c_str(), alias.c_str(), ms(speeds.ours).c_str(),
                ms(speeds.soxr_hq).c_str(), ms(speeds.soxr_vhq).c_str(), speeds.ours_to_vhq.median,
                speeds.ours_to_vhq.low, speeds.ours_to_vhq.high);
    std::fflush(stdout);
  }
}
