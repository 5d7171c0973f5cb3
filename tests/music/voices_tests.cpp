/*
 * Checks what the voice functions write to the sound chip, register by register and in order. A
 * test usually opens a BusTrace, makes one call and compares the traced writes with the expected
 * list, so an extra, missing or swapped write fails. Pitch is judged by its result instead: the
 * two frequency registers are decoded to hertz and compared with equal temperament. SetInstrument
 * and SetVolume are tied together by ChannelLevels, where the first leaves the levels that the
 * second needs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "music/voices.h"
#include "tests/music/bus_trace.h"
#include "tests/music/music_fixture.h"
#include "tests/music/test_song.h"

namespace music_test {
namespace {

using VoicesTest = MusicTest;

// What a key-on asks of the chip: the frequency it sounds at, decoded from the channel's two
// frequency registers as the chip reads them.
struct Sounded {
  // These values stay when the key-on did not write the expected pair of registers, so a check of
  // keyed_on fails first.
  bool keyed_on = false;
  int block = -1;
  double hz = 0;
};

Sounded KeyOnAndHear(uint8_t channel, uint8_t note, uint8_t octave) {
  BusTrace trace;
  music::KeyOn(channel, note, octave);
  const std::vector<RegisterWrite> writes = trace.OplWrites();
  Sounded sounded;
  // Exactly two writes are accepted, the low frequency byte first: for channel 3 that is 0xA2,
  // then 0xB2.
  if (writes.size() != 2 || writes[0].first != 0xA0 + channel - 1 ||
      writes[1].first != 0xB0 + channel - 1) {
    return sounded;
  }
  // The F-number has ten bits, the upper two of them in the second register. Note 10 in octave 4
  // writes 0x41 and 0x32, which gives 0x241 = 577, block 4 and the key bit 0x20.
  const int f_number = (writes[1].second & 0x03) << 8 | writes[0].second;
  sounded.keyed_on = (writes[1].second & 0x20) != 0;
  sounded.block = writes[1].second >> 2 & 0x07;
  // The OPL2's own rule: F-number f in block b sounds at f x 49716 / 2^(20 - b) Hz.
  sounded.hz = f_number * 49716.0 / (1 << (20 - sounded.block));
  return sounded;
}

// A semitone is 100 cents; a positive result means `hz` is sharp.
double CentsBetween(double hz, double reference_hz) {
  return 1200 * std::log2(hz / reference_hz);
}

// The song is tuned a little flat, to A4 = 437.5 Hz; notes 1 to 12 are C to B, and octave 4
// holds the notes around middle C.
double EqualTemperedHz(int note, int octave) {
  // Note 10 in octave 4 is the reference itself. Note 1 of that octave lies nine semitones lower,
  // at about 260.1 Hz.
  return 437.5 * std::pow(2.0, octave - 4 + (note - 10) / 12.0);
}

TEST_F(VoicesTest, EveryNoteSoundsInTuneAtItsOctave) {
  for (uint8_t octave = 0; octave <= 7; ++octave) {
    for (uint8_t note = 1; note <= 12; ++note) {
      const Sounded sounded = KeyOnAndHear(3, note, octave);
      // The test stops here if no key-on was seen, since the logarithm of 0 Hz would make the
      // cents meaningless.
      ASSERT_TRUE(sounded.keyed_on) << int{note} << "/" << int{octave};
      EXPECT_EQ(sounded.block, octave);
      const double cents = CentsBetween(sounded.hz, EqualTemperedHz(note, octave));
      if (note == 7) {
        // F# is the one note the song's table puts sharp, by about a sixth of a semitone.
        EXPECT_NEAR(cents, 18, 3) << "F# in octave " << int{octave};
      } else {
        // F-numbers are whole, and at the smallest, 343, one step is about 5 cents. Rounding alone
        // can cost 2.5, so the tolerance cannot be much tighter than 3.
        EXPECT_NEAR(cents, 0, 3) << "note " << int{note} << " in octave " << int{octave};
      }
    }
  }
}

TEST_F(VoicesTest, KeyOnUsesTheChannelsOwnRegisters) {
  for (uint8_t channel = 1; channel <= 9; ++channel) {
    // KeyOnAndHear reports a key-on only if both registers belong to the channel asked for, so
    // keyed_on proves the addressing.
    const Sounded sounded = KeyOnAndHear(channel, 10, 4);
    EXPECT_TRUE(sounded.keyed_on) << int{channel};
    EXPECT_NEAR(sounded.hz, 437.5, 1) << int{channel};
  }
}

TEST_F(VoicesTest, ANoteOutsideTheTablePlaysNothing) {
  // The values lie on both sides of the valid 1 to 12; 15 is the largest note the packed song byte
  // can hold.
  for (const uint8_t note : {0, 13, 15}) {
    BusTrace trace;
    music::KeyOn(2, note, 4);
    EXPECT_TRUE(trace.OplWrites().empty()) << int{note};
  }
}

TEST_F(VoicesTest, KeyOffClearsTheWholeKeyBlockRegister) {
  BusTrace trace;
  // Channel 6 has its key and block register at 0xB5. Writing 0 clears the key bit together with
  // the block and the upper F-number bits.
  music::KeyOff(6);
  EXPECT_EQ(trace.OplWrites(), (std::vector<RegisterWrite>{{0xB5, 0x00}}));
}

struct VolumeCase {
  const char* name;
  music::Instrument instrument;
  uint8_t volume;
  uint8_t carrier_written;
  uint8_t modulator_written;
};

TEST_F(VoicesTest, VolumeReplacesTheAudibleTotalLevelsKeepingKeyScale) {
  // The low six bits become 63 - volume and the top two, the key scale, are kept: volume 40 gives
  // 23 = 0x17, so 0x40 becomes 0x57 and 0x85 becomes 0x97. The modulator changes only when bit 0
  // of the last instrument byte is set, because only then is it heard directly.
  const VolumeCase cases[] = {
      {"modulating, loudest", {0, 0, 0x4F, 0x80, 0, 0, 0, 0, 0, 0, 0x06}, 63, 0x80, 0x4F},
      {"modulating, silent", {0, 0, 0x4F, 0xC5, 0, 0, 0, 0, 0, 0, 0x06}, 0, 0xFF, 0x4F},
      {"additive, silent", {0, 0, 0x85, 0x40, 0, 0, 0, 0, 0, 0, 0x01}, 0, 0x7F, 0xBF},
      {"additive, 40", {0, 0, 0x85, 0x40, 0, 0, 0, 0, 0, 0, 0x07}, 40, 0x57, 0x97},
  };
  for (const VolumeCase& c : cases) {
    music::SetInstrument(2, c.instrument);
    // The trace opens after SetInstrument, so that only the writes of SetVolume are compared.
    BusTrace trace;
    music::SetVolume(2, c.volume);
    EXPECT_EQ(trace.OplWrites(),
              (std::vector<RegisterWrite>{{0x44, c.carrier_written}, {0x41, c.modulator_written}}))
        << c.name;
  }
}

TEST_F(VoicesTest, InstrumentWritesNineRegistersModulatorFirstAndNoLevels) {
  // Each channel is given with its modulator and carrier offsets, which are three apart. The
  // offsets do not simply follow the channel number, so channels from three different groups are
  // tried.
  const std::pair<uint8_t, std::pair<uint8_t, uint8_t>> channels[] = {
      {1, {0x00, 0x03}}, {4, {0x08, 0x0B}}, {9, {0x12, 0x15}}};
  const music::Instrument& i = kElecvibe;
  for (const auto& [channel, offsets] : channels) {
    const auto [m, c] = offsets;
    BusTrace trace;
    music::SetInstrument(channel, i);
    EXPECT_EQ(trace.OplWrites(), (std::vector<RegisterWrite>{{0x20 + m, i[0]},
                                                             {0x60 + m, i[4]},
                                                             {0x80 + m, i[6]},
                                                             {0xE0 + m, i[8]},
                                                             {0xC0 + channel - 1, i[10]},
                                                             {0x20 + c, i[1]},
                                                             {0x60 + c, i[5]},
                                                             {0x80 + c, i[7]},
                                                             {0xE0 + c, i[9]}}))
        << int{channel};
    // The level bytes are stored rather than written, and SetVolume later combines them with the
    // volume. The last byte of this instrument, 0x0E, has bit 0 clear, hence not additive.
    EXPECT_EQ(music::ChannelLevels[channel].modulator_level, i[2]);
    EXPECT_EQ(music::ChannelLevels[channel].carrier_level, i[3]);
    EXPECT_EQ(music::ChannelLevels[channel].additive, 0);
  }
}

TEST(VoiceTablesTest, FNumbersAreThoseOfTheChipsTuning) {
  // Entry 0 is a placeholder, since notes count from 1. The twelve others span less than an
  // octave; the block number supplies the octaves.
  EXPECT_EQ(music::FNumberTable, (std::array<uint16_t, 13>{0, 343, 363, 385, 408, 432, 458, 490,
                                                           514, 544, 577, 611, 647}));
}

}  // namespace
}  // namespace music_test
