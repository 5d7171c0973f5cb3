/*
 * Pins down the port traffic of the OPL access routines, with a BusTrace alive around the call
 * under test. Raw accesses show the waiting reads, while OplWrites reduces them to register and
 * value pairs. The tests that compare card and no card power the machine on anew inside their
 * loop, replacing the one the fixture set up.
 */
#include <gtest/gtest.h>

#include "music/opl_access.h"
#include "music/song.h"
#include "tests/music/bus_trace.h"
#include "tests/music/music_fixture.h"
#include "tests/support/powered_machine.h"

namespace music_test {
namespace {

using OplAccessTest = MusicTest;

TEST_F(OplAccessTest, WriteIsAddressThirtyReadsDataSeventyReads) {
  BusTrace trace;
  music::OplWrite(0xB3, 0x2A);
  const auto& accesses = trace.Accesses();
  // 1 address write, 30 reads, 1 data write and 70 reads make 102.
  ASSERT_EQ(accesses.size(), 102u);
  EXPECT_TRUE(accesses[0].is_write && accesses[0].port == 0x388 && accesses[0].value == 0xB3);
  for (int i = 1; i <= 30; ++i) EXPECT_TRUE(!accesses[i].is_write && accesses[i].port == 0x388);
  EXPECT_TRUE(accesses[31].is_write && accesses[31].port == 0x389 && accesses[31].value == 0x2A);
  for (int i = 32; i < 102; ++i) EXPECT_TRUE(!accesses[i].is_write && accesses[i].port == 0x388);
}

TEST_F(OplAccessTest, ResetSetsTheGlobalModeInThreeWrites) {
  BusTrace trace;
  music::OplReset();
  EXPECT_EQ(trace.OplWrites(),
            (std::vector<RegisterWrite>{{0x08, 0x00}, {0x01, 0x20}, {0xBD, 0xDF}}));
}

TEST_F(OplAccessTest, StatusIsOneRead) {
  BusTrace trace;
  EXPECT_EQ(music::OplReadStatus() & music::kOplStatusFlags, 0x00);
  EXPECT_EQ(trace.Accesses().size(), 1u);
}

// The same protocol with and without a card; only the answer differs.
TEST_F(OplAccessTest, DetectFindsTheCardOnlyWhenItIsThere) {
  for (bool card : {true, false}) {
    support::PowerOn(MachineWith(card));
    // Created after PowerOn, so it holds the traffic of OplDetect alone.
    BusTrace trace;
    EXPECT_EQ(music::OplDetect(), card);
    EXPECT_EQ(trace.OplWrites(), (std::vector<RegisterWrite>{{0x01, 0x00},
                                                             {0x04, 0x60},
                                                             {0x04, 0x80},
                                                             {0x02, 0xFF},
                                                             {0x04, 0x21},
                                                             {0x04, 0x60},
                                                             {0x04, 0x80}}));
    // The seven register writes take 714 accesses and 101 more go beside them, 815 in both cases.
    EXPECT_EQ(trace.Accesses().size(), 7u * 102 + 101) << card;
  }
}

TEST_F(OplAccessTest, StartupClearsTheFlagsWithOrWithoutACard) {
  for (bool card : {true, false}) {
    support::PowerOn(MachineWith(card));
    // Raised first, so that a startup which leaves a flag alone fails the check.
    music::SongLoaded = music::TimerHooked = music::SequencerEnabled = music::TickBusy = true;
    music::MusicStartup();
    EXPECT_FALSE(music::SongLoaded || music::TimerHooked || music::SequencerEnabled ||
                 music::TickBusy)
        << card;
  }
  // A failed EXPECT does not end the test, so the flag is put down here before TearDown calls
  // StopSong.
  music::TimerHooked = false;
}

}  // namespace
}  // namespace music_test
