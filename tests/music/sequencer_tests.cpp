/*
 * Plays small hand-built songs on the emulated machine and checks, cycle by cycle, what reaches
 * the OPL2 chip, the timer and the interrupt controller. Play loads a song and starts it, TickTime
 * turns a tick number into a machine time, and WritesOfTick or a BusTrace picks out the port
 * writes made there. Machine time only runs forward, so a trace must exist before the action it
 * records, and ticks are asked for in rising order.
 */
#include <gtest/gtest.h>

#include "music/sequencer.h"
#include "music/song.h"
#include "music/song_loader.h"
#include "pc/machine_time.h"
#include "pc/services/bios_timer.h"
#include "pc/services/interrupts.h"
#include "tests/music/bus_trace.h"
#include "tests/music/music_fixture.h"
#include "tests/music/test_song.h"
#include "tests/support/powered_machine.h"

namespace music_test {
namespace {

using pc::Cycles;

// The count written by PlaySong takes over at the BIOS period's next reload.
Cycles TickTime(uint32_t tick, uint16_t divisor = 22095) {
  // Tick 1 ends the 65536-cycle BIOS period already running, so it falls there at any tempo; later
  // ticks follow one divisor apart. At tempo 54, tick 3 is at 65536 + 2 x 22095 = 109726.
  return 65536 + Cycles{tick - 1} * divisor;
}

class SequencerTest : public MusicTest {
 protected:
  void Play(const TestSong& song) {
    OpenAsDataStream(song.Bytes());
    ASSERT_EQ(music::LoadSong(), music::kSongLoaded);
    // Read before PlaySong puts its own handler on vector 8; the stop test compares against it.
    bios_handler_ = pc::GetVector(8);
    music::PlaySong();
  }
  // The OPL writes of tick `tick` alone.
  std::vector<RegisterWrite> WritesOfTick(uint32_t tick) {
    // Stopping one cycle short keeps all earlier ticks out of the trace.
    pc::RunMachineUntil(TickTime(tick) - 1);
    BusTrace trace;
    pc::RunMachineUntil(TickTime(tick));
    return trace.OplWrites();
  }
  pc::InterruptHandler bios_handler_ = nullptr;
};

// The first operator's registers at offset 0, the channel's 0xC0, then the second operator's at
// offset 3. The levels 0x40 and 0x43 are absent because they depend on the volume and are written
// after these.
const std::vector<RegisterWrite> kVoxsynthOnChannel1 = {{0x20, 0x41}, {0x60, 0xF1}, {0x80, 0x73},
                                                        {0xE0, 0x01}, {0xC0, 0x06}, {0x23, 0x41},
                                                        {0x63, 0xF2}, {0x83, 0x74}, {0xE3, 0x00}};

std::vector<RegisterWrite> Join(std::initializer_list<std::vector<RegisterWrite>> parts) {
  std::vector<RegisterWrite> joined;
  for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

TEST_F(SequencerTest, HookTimerProgramsTheTempoAndChainsEveryThirdTick) {
  // The reload is the tempo over 18, rounded down: 54 gives 3, 19 gives 1, 255 gives 14. The
  // divisor is about 1193180 over the tempo.
  const struct {
    uint8_t tempo;
    uint16_t divisor;
    uint8_t chain_reload;
  } cases[] = {{54, 0x564F, 3}, {19, 62798, 1}, {36, 33143, 2}, {255, 4679, 14}};
  for (const auto& c : cases) {
    support::PowerOn(MachineWith(true));
    music::MusicStartup();
    BusTrace trace;
    Play({c.tempo, {kVoxsynth}, {}});
    // 0x34 makes timer channel 0 take a low byte, then a high one, so 0x564F goes out as 0x4F,
    // 0x56.
    EXPECT_EQ(
        trace.OtherWrites(),
        (std::vector<PortWrite>{{0x43, 0x34}, {0x40, c.divisor & 0xFF}, {0x40, c.divisor >> 8}}))
        << int{c.tempo};
    EXPECT_EQ(pc::GetVector(8), music::TickHandler);
    pc::RunMachineUntil(TickTime(1));
    EXPECT_EQ(pc::BiosTickCount(), 1u);
    EXPECT_EQ(music::ChainCounter, c.chain_reload);
    music::StopSong();
  }
}

TEST_F(SequencerTest, PreviousHandlerRunsOnTheFirstTickThenEveryTempoDiv18th) {
  Play({54, {kVoxsynth}, {}});
  pc::RunMachineUntil(TickTime(9));
  EXPECT_EQ(pc::BiosTickCount(), 3u);  // ticks 1, 4 and 7
}

TEST_F(SequencerTest, TickWithNothingDueOnlyAcknowledges) {
  Play({54, {kVoxsynth}, {{{1, 61, 10, 4, 100}}}});
  pc::RunMachineUntil(TickTime(2) - 1);
  BusTrace trace;
  pc::RunMachineUntil(TickTime(2));
  EXPECT_TRUE(trace.OplWrites().empty());
  // The handler's own end-of-interrupt; the BIOS handler runs on ticks 1 and 4, not on this one.
  EXPECT_EQ(trace.OtherWrites(), (std::vector<PortWrite>{{0x20, 0x20}}));
}

TEST_F(SequencerTest, FirstTickPlaysEveryTracksFirstEvent) {
  Play(ThreeTrackSong());
  const std::vector<RegisterWrite> writes = WritesOfTick(1);
  ASSERT_EQ(writes.size(), 3u * 14);
  EXPECT_EQ(std::vector<RegisterWrite>(writes.begin(), writes.begin() + 14),
            Join({{{0xB0, 0x00}},
                  kVoxsynthOnChannel1,
                  {{0x43, 0x02}, {0x40, 0x4F}},
                  {{0xA0, 0x57}, {0xB0, 0x31}}}));
  // A track takes 14 writes: key off, nine for the instrument, two levels, two for the frequency.
  // Channel c's block so runs from 14 x c to 14 x c + 13, where bit 0x20 is key on.
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(writes[14 * c], (RegisterWrite{0xB0 + c, 0x00}));
    EXPECT_EQ(writes[14 * c + 13].first, 0xB0 + c);
    EXPECT_EQ(writes[14 * c + 13].second & 0x20, 0x20);
  }
}

// One track through every kind of event, then round to its first event again.
TEST_F(SequencerTest, EachEventWritesOnlyWhatChanged) {
  Play({54,
        {kVoxsynth},
        {{{1, 61, 10, 4, 2},
          {1, 61, 1, 2, 1},
          {1, 40, 10, 4, 1},
          {1, 40, 13, 4, 1},
          {0, 40, 14, 4, 1},
          {65, 30, 0, 4, 1}}}});
  const std::vector<RegisterWrite> new_instrument = Join({{{0xB0, 0x00}},
                                                          kVoxsynthOnChannel1,
                                                          {{0x43, 0x02}, {0x40, 0x4F}},
                                                          {{0xA0, 0x41}, {0xB0, 0x32}}});
  // Register 0x43 gets 63 minus the volume: 61 gives 0x02, 40 gives 0x17, 30 gives 0x21. A changed
  // instrument number sends the levels again even at the same volume, as on tick 6, and after 65
  // instrument 1 is loaded anew on tick 8.
  const struct {
    const char* what;
    uint32_t tick;
    std::vector<RegisterWrite> writes;
  } ticks[] = {
      {"new instrument", 1, new_instrument},
      {"nothing due", 2, {}},
      {"same instrument and volume", 3, {{0xB0, 0x00}, {0xA0, 0x57}, {0xB0, 0x29}}},
      {"new volume", 4, {{0xB0, 0x00}, {0x43, 0x17}, {0x40, 0x4F}, {0xA0, 0x41}, {0xB0, 0x32}}},
      {"rest", 5, {{0xB0, 0x00}}},
      {"instrument 0 and note 14: volume only, no note",
       6,
       {{0xB0, 0x00}, {0x43, 0x17}, {0x40, 0x4F}}},
      {"instrument 65 and note 0: volume only, no note",
       7,
       {{0xB0, 0x00}, {0x43, 0x21}, {0x40, 0x4F}}},
      {"the first event again", 8, new_instrument},
  };
  for (const auto& t : ticks) EXPECT_EQ(WritesOfTick(t.tick), t.writes) << t.what;
}

TEST_F(SequencerTest, DurationZeroHoldsTheChannelFor65536Ticks) {
  Play({54, {kVoxsynth}, {{{1, 61, 10, 4, 0}, {1, 61, 1, 2, 5}}}});
  // A duration of 0 wraps through 16 bits, so the event begun on tick 1 ends at 1 + 65536 = 65537;
  // the tick before must still be quiet.
  EXPECT_EQ(WritesOfTick(65536), std::vector<RegisterWrite>{});
  EXPECT_EQ(WritesOfTick(65537),
            (std::vector<RegisterWrite>{{0xB0, 0x00}, {0xA0, 0x57}, {0xB0, 0x29}}));
}

TEST_F(SequencerTest, StopSongSilencesEachChannelThenGivesTheTimerBack) {
  Play(ThreeTrackSong());
  pc::RunMachineUntil(TickTime(10));
  BusTrace trace;
  music::StopSong();
  // Volume 0 puts 63 in the low six bits and keeps the top two: 0xBF is 0x80 + 0x3F. Each channel
  // is turned down before its key off.
  EXPECT_EQ(trace.OplWrites(), (std::vector<RegisterWrite>{{0x43, 0x3F},
                                                           {0x40, 0x4F},
                                                           {0xB0, 0x00},
                                                           {0x44, 0xBF},
                                                           {0x41, 0x97},
                                                           {0xB1, 0x00},
                                                           {0x45, 0xBF},
                                                           {0x42, 0x15},
                                                           {0xB2, 0x00}}));
  // A count of 0 means 65536 to the timer, the BIOS's own rate.
  EXPECT_EQ(trace.OtherWrites(),
            (std::vector<PortWrite>{{0x43, 0x34}, {0x40, 0x00}, {0x40, 0x00}}));
  EXPECT_EQ(pc::GetVector(8), bios_handler_);
  EXPECT_EQ(music::SongBuffer, nullptr);
  EXPECT_FALSE(music::TimerHooked || music::SequencerEnabled || music::SongLoaded);

  // Given back: the BIOS counts at its own rate again, and nothing more reaches the chip.
  trace.Clear();
  const uint32_t ticks = pc::BiosTickCount();
  pc::RunMachineUntil(pc::MachineNow() + 65536 * 4);
  EXPECT_EQ(pc::BiosTickCount(), ticks + 4);
  EXPECT_TRUE(trace.OplWrites().empty());
}

TEST_F(SequencerTest, SecondPlayOrStopChangesNothing) {
  Play(ThreeTrackSong());
  BusTrace trace;
  music::PlaySong();
  EXPECT_TRUE(trace.Accesses().empty());
  music::StopSong();
  trace.Clear();
  music::StopSong();
  music::PlaySong();
  EXPECT_TRUE(trace.Accesses().empty());
}

TEST_F(SequencerTest, NothingPlaysWithoutALoadedSong) {
  OpenAsDataStream({'N', 'O', 'P', 'E'});
  EXPECT_NE(music::LoadSong(), music::kSongLoaded);
  const pc::InterruptHandler bios = pc::GetVector(8);
  BusTrace trace;
  music::PlaySong();
  pc::RunMachineUntil(TickTime(5));
  EXPECT_TRUE(trace.OplWrites().empty());
  EXPECT_EQ(pc::GetVector(8), bios);
}

}  // namespace
}  // namespace music_test
