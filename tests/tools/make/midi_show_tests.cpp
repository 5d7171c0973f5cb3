// A MIDI file of our own made into a show and played: its drums are heard, every note starts
// within a tick of its time in the file, and the song written out makes the same show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wav_reading.h"
#include "tests/tools/make/test_midi.h"

namespace {

// The times of the key-ons a VGM register log holds, in seconds.
std::vector<double> KeyOnTimes(const std::string& path) {
  const std::string vgm = support::ReadWholeFile(path);
  uint32_t offset;
  std::memcpy(&offset, vgm.data() + 0x34, 4);
  std::vector<double> times;
  uint64_t samples = 0;
  for (size_t at = 0x34 + offset; at < vgm.size();) {
    const auto command = static_cast<uint8_t>(vgm[at]);
    if (command == 0x5A) {
      const auto reg = static_cast<uint8_t>(vgm[at + 1]);
      const auto value = static_cast<uint8_t>(vgm[at + 2]);
      if (reg >= 0xB0 && reg <= 0xB8 && (value & 0x20)) times.push_back(samples / 44100.0);
      at += 3;
    } else if (command == 0x61) {
      samples += static_cast<uint8_t>(vgm[at + 1]) | static_cast<uint8_t>(vgm[at + 2]) << 8;
      at += 3;
    } else if (command == 0x62 || command == 0x63) {
      samples += command == 0x62 ? 735 : 882;
      ++at;
    } else if (command >= 0x70 && command <= 0x7F) {
      samples += command - 0x6F;
      ++at;
    } else {
      break;
    }
  }
  return times;
}

double Loudness(const support::WavSound& wav, double from, double seconds) {
  const size_t first = static_cast<size_t>(from * wav.rate_hz) * wav.channels;
  const size_t count = static_cast<size_t>(seconds * wav.rate_hz) * wav.channels;
  double sum = 0;
  for (size_t i = first; i < first + count && i < wav.samples.size(); ++i)
    sum += double(wav.samples[i]) * wav.samples[i];
  return std::sqrt(sum / count);
}

TEST(MidiShow, DrumsAreHeardAndNotesStartWithinATickOfTheirTime) {
  const support::ScratchDirectory scratch;
  // At 120 a quarter, one hit every half second from the first second, then a chord.
  const int kit[] = {36, 38, 42, 49, 46, 45, 39, 51};
  support::MidiTrack drums, chord;
  drums.Tempo(0, 500000);
  for (size_t i = 0; i < std::size(kit); ++i) drums.Note(i ? 90 : 192, 9, kit[i], 110, 6);
  chord.Program(0, 0, 0).Raw(192 + 96 * 8, {0x90, 60, 100, 0, 64, 100, 0, 67, 100});
  chord.Raw(96, {60, 0, 0, 64, 0, 0, 67, 0});
  const std::string midi = scratch.Write("kit.mid", support::MidiFile(1, 96, {drums, chord}));
  const std::string stream = scratch.File("kit.bin"), text = scratch.File("kit.txt");
  const support::ChildEnd made =
      support::RunChild({VGASHOW_MAKE, "--song", midi, "-o", stream, "--song-out", text});
  ASSERT_EQ(made.code, 0) << made.Output();
  const std::string wav = scratch.File("kit.wav"), log = scratch.File("kit.vgm");
  const support::ChildEnd played = support::RunChild(
      {VGASHOW_PROGRAM, "--headless", "--data", stream, "--wav", wav, "--opl-log", log});
  ASSERT_EQ(played.code, 0) << played.Output();

  std::vector<double> expected;
  for (size_t i = 0; i < std::size(kit); ++i) expected.push_back(1.0 + 0.5 * i);
  for (int i = 0; i < 3; ++i) expected.push_back(5.0);
  const std::vector<double> keyed = KeyOnTimes(log);
  ASSERT_GE(keyed.size(), expected.size());
  const double tick = 1.0 / 48;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(keyed[i], expected[i], tick) << "note " << i;

  const support::WavSound sound = support::ReadWav(wav);
  ASSERT_TRUE(sound.valid);
  const double before = Loudness(sound, 0.3, 0.5);
  for (size_t i = 0; i < std::size(kit); ++i) {
    const double hit = Loudness(sound, expected[i], 0.04);
    EXPECT_GT(hit, 100) << "drum " << kit[i];
    EXPECT_GT(hit, 10 * before + 1) << "drum " << kit[i];
  }

  // The song as written out makes the very same show.
  const std::string again = scratch.File("again.bin");
  const support::ChildEnd remade = support::RunChild({VGASHOW_MAKE, "--song", text, "-o", again});
  ASSERT_EQ(remade.code, 0) << remade.Output();
  EXPECT_EQ(support::ReadWholeFile(again), support::ReadWholeFile(stream));
}

}  // namespace
