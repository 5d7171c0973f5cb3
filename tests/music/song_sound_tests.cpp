// The sound itself: pitch through every emulator core, and the song as it plays.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

#include "music/opl_access.h"
#include "music/sequencer.h"
#include "music/song_loader.h"
#include "music/voices.h"
#include "pc/hooks.h"
#include "pc/machine_time.h"
#include "tests/music/music_fixture.h"
#include "tests/music/test_song.h"
#include "tests/support/powered_machine.h"

namespace music_test {
namespace {

using pc::Cycles;

// Turns hertz into a phase step per sample, so it must match the rate of the captured sound.
constexpr double kOutputRateHz = 48000;

void Capture(const int16_t* stereo, uint32_t frames, void* context) {
  auto& left = *static_cast<std::vector<double>*>(context);
  for (uint32_t i = 0; i < frames; ++i) left.push_back(stereo[2 * i]);
}

// Collects the left channel of the sound rendered while the object lives. The listener holds this,
// so the object must stay where it was made; left_ is declared first so that it exists before the
// listener starts and until after it ends.
class SoundCapture {
 public:
  SoundCapture()
      : listener_(pc::Hooks().sound_rendered,
                  [this](const int16_t* stereo, uint32_t frames, uint32_t) {
                    Capture(stereo, frames, &left_);
                  }) {}
  const std::vector<double>& Left() const { return left_; }

 private:
  std::vector<double> left_;
  pc::ScopedListener<decltype(pc::Hooks().sound_rendered)> listener_;
};

// The Hann-windowed signal, whose spectrum is then read at any frequency.
std::vector<double> Windowed(const std::vector<double>& x) {
  std::vector<double> w(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    // The taper brings both ends to zero, so the cut edges do not spread the tone over
    // neighbouring frequencies. It needs two samples or more, since the divisor is the count less
    // one.
    w[i] = x[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (x.size() - 1)));
  }
  return w;
}

// One term of a Fourier transform at a freely chosen frequency, the phase turned by a fixed angle
// per sample. The magnitude is not scaled by length, so it compares only within one signal.
double SpectrumAt(const std::vector<double>& windowed, double hz) {
  const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * hz / kOutputRateHz);
  std::complex<double> phase = 1, sum = 0;
  for (size_t i = 0; i < windowed.size(); ++i, phase *= turn) sum += windowed[i] * phase;
  return std::abs(sum);
}

// The strongest frequency between `low` and `high`: a scan in quarter hertz, then narrowing in.
double PeakFrequency(const std::vector<double>& x, double low, double high) {
  const std::vector<double> windowed = Windowed(x);
  double best = low, best_magnitude = 0;
  for (double hz = low; hz <= high; hz += 0.25) {
    const double magnitude = SpectrumAt(windowed, hz);
    if (magnitude > best_magnitude) best = hz, best_magnitude = magnitude;
  }
  // The window's main lobe is about 2 Hz wide for 1.9 s of sound, so the bracket around the best
  // step holds a single top. Each turn drops a third of it, and 0.5 Hz shrinks below 0.0001 in
  // about 22 turns.
  double a = best - 0.25, b = best + 0.25;
  while (b - a > 1e-4) {
    const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
    if (SpectrumAt(windowed, m1) < SpectrumAt(windowed, m2)) {
      a = m1;
    } else {
      b = m2;
    }
  }
  return (a + b) / 2;
}

double Rms(const std::vector<double>& x) {
  double sum = 0;
  for (double v : x) sum += v * v;
  // An empty capture counts as silence, so the loudness checks fail on it.
  return x.empty() ? 0 : std::sqrt(sum / x.size());
}

const char* CoreName(pc::OplCore core) {
  switch (core) {
    case pc::OplCore::kNuked:
      return "Nuked";
    case pc::OplCore::kDosBox:
      return "DOSBox";
    case pc::OplCore::kMame:
      return "MAME";
  }
  // Reached by a value with no case. Test names take only letters, digits and underscores, so a
  // new core needs its case above before it joins the list below.
  return "?";
}

class PitchTest : public ::testing::TestWithParam<pc::OplCore> {};

// Note 10 (A, F-number 577) in block 4: 49716 x 577 / 2^16 Hz in the 48000 Hz output, whether
// the core runs at the chip's rate and is resampled or synthesises the output rate itself.
TEST_P(PitchTest, KeyOnSoundsAtTheChipsFrequency) {
  pc::MachineOptions options;
  options.opl_core = GetParam();
  support::PowerOn(options);
  SoundCapture capture;
  music::MusicStartup();
  music::OplReset();
  const music::Instrument sine = {0x01, 0x01, 0x3F, 0x00, 0xF0, 0xF0, 0x00, 0x00, 0, 0, 0x00};
  music::SetInstrument(1, sine);
  music::SetVolume(1, 63);
  music::KeyOn(1, 10, 4);
  const Cycles start = pc::MachineNow();
  pc::RunMachineUntil(start + 2 * pc::kTimerInputHz);
  // Leaves out the first 0.1 s, where the note is still rising; 2 s give about 96000 samples, so
  // plenty remain.
  std::vector<double> settled(capture.Left().begin() + 4800, capture.Left().end());
  ASSERT_GT(Rms(settled), 100.0);
  // About 437.72 Hz, which makes the tolerance below some 0.09 Hz.
  const double expected = 49716.0 * 577 / 65536;
  EXPECT_NEAR(PeakFrequency(settled, 420, 460), expected, expected * 0.0002);
}

INSTANTIATE_TEST_SUITE_P(Cores, PitchTest,
                         ::testing::Values(pc::OplCore::kNuked, pc::OplCore::kDosBox,
                                           pc::OplCore::kMame),
                         [](const auto& info) { return std::string(CoreName(info.param)); });

// The stored song when the build has made it, else one of the same shape.
TestSong TheSong() {
  // The tests below count on three tracks, tempo 54 and 4608 ticks a track from either song.
  if (auto block = StoredSongBlock()) {
    if (auto song = ParseSong(*block)) return *song;
  }
  return ThreeTrackSong();
}

class SongSoundTest : public MusicTest {
 protected:
  // The time runs from the call and so includes about 0.055 s, 65536 timer cycles, before the
  // first tick. StopSong gives the buffer back, so another song can be loaded after it.
  std::vector<double> Render(const TestSong& song, double seconds) {
    SoundCapture capture;
    OpenAsDataStream(song.Bytes());
    EXPECT_EQ(music::LoadSong(), music::kSongLoaded);
    music::PlaySong();
    pc::RunMachineUntil(pc::MachineNow() + static_cast<Cycles>(seconds * pc::kTimerInputHz));
    music::StopSong();
    return capture.Left();
  }
};

TEST_F(SongSoundTest, EveryTrackSoundsOnItsOwn) {
  const TestSong song = TheSong();
  ASSERT_EQ(song.tracks.size(), 3u);
  for (size_t keep = 0; keep < 3; ++keep) {
    TestSong alone = song;
    for (size_t t = 0; t < 3; ++t) {
      if (t == keep) continue;
      // The number past the last note is a rest: a muted track keeps its timing but keys nothing
      // on.
      for (TestEvent& e : alone.tracks[t]) e.note = music::kNoteCount + 1;
    }
    EXPECT_GT(Rms(Render(alone, 8)), 200.0) << "track " << keep + 1;
    // A fresh machine for the next track, so that nothing left in the chip counts towards its
    // loudness.
    support::PowerOn(MachineWith(true));
    music::MusicStartup();
  }
}

struct Write {
  uint32_t tick;
  uint8_t reg;
  uint8_t value;
  auto operator<=>(const Write&) const = default;
};

void RecordWrite(Cycles when, uint8_t reg, uint8_t value, void* context) {
  if (when < 65536) return;  // before the first tick: the main flow's writes
  // Holds for tempo 54 alone: cycle 65536 is tick 1 and 87631 is tick 2. Rounding down keeps
  // writes made some cycles into a tick with that tick.
  const auto tick = static_cast<uint32_t>((when - 65536) / 22095 + 1);
  static_cast<std::vector<Write>*>(context)->push_back({tick, reg, value});
}

// Every track lasts 4608 ticks, so from the second tick on the writes repeat exactly.
TEST_F(SongSoundTest, RegisterWritesRepeatEvery4608Ticks) {
  const TestSong song = TheSong();
  ASSERT_EQ(song.tempo, 54);
  std::vector<Write> writes;
  writes.reserve(1 << 16);
  const pc::ListenerId opl_listener = pc::Hooks().opl_write.Listen(
      [context = &writes](pc::Cycles when, uint8_t reg, uint8_t value) {
        RecordWrite(when, reg, value, context);
      });
  OpenAsDataStream(song.Bytes());
  ASSERT_EQ(music::LoadSong(), music::kSongLoaded);
  music::PlaySong();
  // One cycle short of tick 13825, so three full passes of 4608 ticks have played.
  pc::RunMachineUntil(65536 + Cycles{3 * 4608} * 22095 - 1);
  music::StopSong();
  // The listener holds a pointer to writes, so it has to go before that vector does.
  pc::Hooks().opl_write.Forget(opl_listener);

  std::map<uint32_t, std::vector<std::pair<uint8_t, uint8_t>>> by_tick;
  for (const Write& w : writes) by_tick[w.tick].emplace_back(w.reg, w.value);
  ASSERT_FALSE(by_tick[1].empty());
  // Tick 1 is left out because it also loads the instruments. Indexing the map makes an empty
  // entry for a tick without writes, so quiet ticks must match as well.
  for (uint32_t tick = 2; tick <= 2 * 4608; ++tick) {
    ASSERT_EQ(by_tick[tick], by_tick[tick + 4608]) << "tick " << tick;
  }
  // The loop point plays every first event again, without reloading the instruments.
  EXPECT_FALSE(by_tick[4609].empty());
  EXPECT_LT(by_tick[4609].size(), by_tick[1].size());
}

TEST_F(SongSoundTest, SongIsNotSilent) {
  EXPECT_GT(Rms(Render(TheSong(), 5)), 500.0);
}

}  // namespace
}  // namespace music_test
