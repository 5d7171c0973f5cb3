// Machines are objects: two built side by side and stepped in turns, neither installed, each
// keep their own clock, timer ticks and sound.
#include <gtest/gtest.h>

#include <cstdint>

#include "pc/hooks.h"
#include "pc/internal/machine_core.h"
#include "pc/machine.h"

namespace {

constexpr pc::Cycles kTick = pc::kTimerStandardCount;

TEST(MachinesInTurns, EachKeepsItsOwnClockTicksAndSoundWithoutBeingInstalled) {
  pc::InstallMachine(nullptr);
  pc::MachineOptions silent;
  silent.sound = false;
  pc::Machine first(silent);
  pc::Machine second{pc::MachineOptions{}};
  uint64_t second_frames = 0;
  const pc::ScopedListener listener(
      second.hooks().sound_rendered,
      [&second_frames](const int16_t*, uint32_t frames, uint32_t rate_hz) {
        EXPECT_EQ(rate_hz, pc::kDefaultSoundRateHz);
        second_frames += frames;
      });
  // Turns of different lengths, so that a tick taken on the wrong machine shows.
  const struct {
    pc::Machine* machine;
    pc::Cycles until;
  } turns[] = {
      {&first, 10 * kTick + 5}, {&second, 3 * kTick}, {&first, 20 * kTick},
      {&second, 3 * kTick + 1}, {&second, 7 * kTick}, {&first, 20 * kTick + 9},
  };
  for (const auto& turn : turns) turn.machine->RunUntil(turn.until);
  EXPECT_EQ(first.Now(), 20 * kTick + 9);
  EXPECT_EQ(second.Now(), 7 * kTick);
  // Ticks at 65536, 131072, ...: each machine's BIOS counted its own.
  EXPECT_EQ(first.core().bios_tick_count, 20u);
  EXPECT_EQ(second.core().bios_tick_count, 7u);
  // The second's sound came up to its own time as its clock moved.
  const uint64_t expected = 7 * kTick * pc::kDefaultSoundRateHz / pc::kTimerInputHz;
  EXPECT_GE(second_frames + 1024, expected);
  EXPECT_LE(second_frames, expected);
}

}  // namespace
