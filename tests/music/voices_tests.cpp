#include <gtest/gtest.h>

#include "music/voices.h"
#include "tests/music/bus_trace.h"
#include "tests/music/music_fixture.h"
#include "tests/music/test_song.h"

namespace music_test {
namespace {

using VoicesTest = MusicTest;

struct KeyOnCase {
  uint8_t channel, note, octave;
  std::vector<RegisterWrite> writes;
};

TEST_F(VoicesTest, KeyOnWritesFNumberThenKeyBlockAndHighBits) {
  const KeyOnCase cases[] = {
      {1, 10, 4, {{0xA0, 0x41}, {0xB0, 0x32}}},
      {3, 1, 2, {{0xA2, 0x57}, {0xB2, 0x29}}},
      {9, 12, 7, {{0xA8, 0x87}, {0xB8, 0x3E}}},
      {5, 7, 0, {{0xA4, 0xEA}, {0xB4, 0x21}}},
      // Outside the table: nothing is played.
      {2, 0, 4, {}},
      {2, 13, 4, {}},
      {2, 15, 4, {}},
  };
  for (const KeyOnCase& c : cases) {
    BusTrace trace;
    music::KeyOn(c.channel, c.note, c.octave);
    EXPECT_EQ(trace.OplWrites(), c.writes) << int{c.channel} << " " << int{c.note};
  }
}

TEST_F(VoicesTest, KeyOffClearsTheWholeKeyBlockRegister) {
  BusTrace trace;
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
  const VolumeCase cases[] = {
      {"modulating, loudest", {0, 0, 0x4F, 0x80, 0, 0, 0, 0, 0, 0, 0x06}, 63, 0x80, 0x4F},
      {"modulating, silent", {0, 0, 0x4F, 0xC5, 0, 0, 0, 0, 0, 0, 0x06}, 0, 0xFF, 0x4F},
      {"additive, silent", {0, 0, 0x85, 0x40, 0, 0, 0, 0, 0, 0, 0x01}, 0, 0x7F, 0xBF},
      {"additive, 40", {0, 0, 0x85, 0x40, 0, 0, 0, 0, 0, 0, 0x07}, 40, 0x57, 0x97},
  };
  for (const VolumeCase& c : cases) {
    music::SetInstrument(2, c.instrument);
    BusTrace trace;
    music::SetVolume(2, c.volume);
    EXPECT_EQ(trace.OplWrites(),
              (std::vector<RegisterWrite>{{0x44, c.carrier_written}, {0x41, c.modulator_written}}))
        << c.name;
  }
}

TEST_F(VoicesTest, InstrumentWritesNineRegistersModulatorFirstAndNoLevels) {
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
    EXPECT_EQ(music::ChannelLevels[channel].modulator_level, i[2]);
    EXPECT_EQ(music::ChannelLevels[channel].carrier_level, i[3]);
    EXPECT_EQ(music::ChannelLevels[channel].additive, 0);
  }
}

TEST(VoiceTablesTest, FNumbersAreThoseOfTheChipsTuning) {
  EXPECT_EQ(music::FNumberTable, (std::array<uint16_t, 13>{0, 343, 363, 385, 408, 432, 458, 490,
                                                           514, 544, 577, 611, 647}));
}

}  // namespace
}  // namespace music_test
