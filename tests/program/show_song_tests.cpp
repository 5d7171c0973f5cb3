// The show's own OPL log, from a short headless run, in AdPlug's players and in adplay: both
// formats give the same writes, and the song's first notes sound at the pitches it gives.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/adplug_replay.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wav_reading.h"

namespace {

using support::ChildEnd;
using support::ReadBytes;
using support::ReadWav;
using support::Replay;
using support::ReplayedWrite;
using support::ReplayWithAdPlug;
using support::RunChild;
using support::ScratchDirectory;
using support::WavSound;

constexpr double kChipRateHz = 49716;
constexpr double kTickSeconds = 22095.0 / 1193182;
constexpr double kQuarterSeconds = 24 * kTickSeconds;

std::string ShowLog(const ScratchDirectory& directory, const std::string& extension) {
  const std::string path = directory.File("show." + extension);
  const ChildEnd result = RunChild(
      {VGASHOW_PROGRAM, "--headless", "--seed", "7", "--keys", "100:esc", "--opl-log", path});
  EXPECT_EQ(result.code, 0) << result.err;
  return path;
}

// The first key-on of the song: a write to B0h..B8h with bit 5 set.
double FirstKeyOnSeconds(const Replay& replay) {
  for (const ReplayedWrite& write : replay.writes) {
    if (write.reg >= 0xB0 && write.reg <= 0xB8 && (write.value & 0x20)) return write.seconds;
  }
  return -1;
}

TEST(ShowOplLog, DroAndVgmReplayTheSameWritesAtTheSameTimes) {
  ScratchDirectory directory;
  const Replay dro = ReplayWithAdPlug(ShowLog(directory, "dro"));
  const Replay vgm = ReplayWithAdPlug(ShowLog(directory, "vgm"));
  ASSERT_TRUE(dro.loaded);
  ASSERT_TRUE(vgm.loaded);
  ASSERT_EQ(dro.writes.size(), vgm.writes.size());
  ASSERT_GT(dro.writes.size(), 100u);
  for (size_t i = 0; i < dro.writes.size(); ++i) {
    SCOPED_TRACE("write " + std::to_string(i));
    ASSERT_EQ(dro.writes[i].reg, vgm.writes[i].reg);
    ASSERT_EQ(dro.writes[i].value, vgm.writes[i].value);
  }
  // AdPlug's VGM player drops every pause under 40 samples, as between the writes that the
  // start-up and the end of the song make one after another on the main flow. So times are
  // compared from the song's first tick on (the first write well after the one before it), at
  // the first write of each tick. Each format places a write within half its unit of its time.
  const auto starts_a_tick = [&](size_t i) {
    return dro.writes[i].seconds - dro.writes[i - 1].seconds >= 0.005;
  };
  size_t first_tick = 1;
  while (first_tick < dro.writes.size() && !starts_a_tick(first_tick)) ++first_tick;
  ASSERT_LT(first_tick, dro.writes.size());
  const double tolerance = 2 * (0.0005 + 0.5 / 44100);
  for (size_t i = first_tick; i < dro.writes.size(); ++i) {
    if (!starts_a_tick(i)) continue;
    SCOPED_TRACE("write " + std::to_string(i));
    ASSERT_NEAR(dro.writes[i].seconds - dro.writes[first_tick].seconds,
                vgm.writes[i].seconds - vgm.writes[first_tick].seconds, tolerance);
  }
  EXPECT_GT(FirstKeyOnSeconds(dro), 0);
}

// The strength of `frequency_hz` in `samples` by the Goertzel filter, Hann-windowed.
double Strength(const std::vector<double>& samples, double frequency_hz) {
  const double step = 2 * std::numbers::pi * frequency_hz / kChipRateHz;
  const double coefficient = 2 * std::cos(step);
  double previous = 0;
  double before = 0;
  const size_t count = samples.size();
  for (size_t i = 0; i < count; ++i) {
    const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (count - 1));
    const double next = samples[i] * window + coefficient * previous - before;
    before = previous;
    previous = next;
  }
  return std::sqrt(previous * previous + before * before - coefficient * previous * before);
}

// The frequency, to a cent, that `samples` answer most strongly within `semitones` of
// `around_hz`.
double PeakFrequency(const std::vector<double>& samples, double around_hz, double semitones) {
  double peak_hz = around_hz;
  double strongest = 0;
  for (double cents = -100 * semitones; cents <= 100 * semitones; cents += 1) {
    const double frequency_hz = around_hz * std::exp2(cents / 1200);
    const double strength = Strength(samples, frequency_hz);
    if (strength > strongest) {
      strongest = strength;
      peak_hz = frequency_hz;
    }
  }
  return peak_hz;
}

double CentsBetween(double a_hz, double b_hz) {
  return 1200 * std::log2(a_hz / b_hz);
}

struct Note {
  const char* name;
  double frequency_hz;
};

// Equal-tempered pitches, A4 = 440 Hz.
constexpr Note kC2{"c2", 65.406};
constexpr Note kC4{"c4", 261.626};
constexpr Note kEb4{"eb4", 311.127};
constexpr Note kG4{"g4", 391.995};

class AdplayRender : public testing::TestWithParam<const char*> {};

// adplay's own player, rendering the file at the chip's rate; it starts 20 to 40 ms early, so
// each window keeps 60 ms clear of the song's note changes.
TEST_P(AdplayRender, FirstNotesHaveTheSongsPitches) {
  ScratchDirectory directory;
  const std::string log = ShowLog(directory, GetParam());
  const std::string rendered = directory.File("adplay.wav");
  const ChildEnd adplay = RunChild(
      {"adplay", "-O", "disk", "-d", rendered, "-o", "--mono", "-f", "49716", "-e", "satoh", log});
  ASSERT_EQ(adplay.code, 0) << adplay.err;
  const WavSound sound = ReadWav(rendered);
  ASSERT_EQ(sound.channels, 1);
  const double first_note = FirstKeyOnSeconds(ReplayWithAdPlug(log));
  ASSERT_GT(first_note, 0);
  const auto window = [&](double from_quarters, double to_quarters) {
    const auto from =
        static_cast<size_t>((first_note + from_quarters * kQuarterSeconds) * kChipRateHz);
    const auto to = static_cast<size_t>((first_note + to_quarters * kQuarterSeconds) * kChipRateHz);
    EXPECT_LT(to, sound.samples.size());
    return std::vector<double>(sound.samples.begin() + static_cast<long>(from),
                               sound.samples.begin() + static_cast<long>(to));
  };
  // Beat 1: melody G4, broken chord on C4, bass C2 for two beats. Beat 2: the chord moves to
  // Eb4. The bass needs the longer window to tell its semitones apart.
  struct Heard {
    Note note;
    std::vector<double> samples;
  };
  const std::vector<Heard> heard{{kG4, window(0.15, 0.85)},
                                 {kC4, window(0.15, 0.85)},
                                 {kC2, window(0.15, 1.85)},
                                 {kEb4, window(1.15, 1.45)}};
  for (const Heard& sound_of : heard) {
    SCOPED_TRACE(sound_of.note.name);
    // The chip's F-numbers sit about 9 cents flat of equal temperament.
    const double peak = PeakFrequency(sound_of.samples, sound_of.note.frequency_hz, 1.5);
    EXPECT_NEAR(CentsBetween(peak, sound_of.note.frequency_hz), -9, 20) << peak << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(, AdplayRender, testing::Values("dro", "vgm"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
