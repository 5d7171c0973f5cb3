// The timer chip alone, as plain state told the time of each access: no machine around it.
#include "pc/devices/timer_chip.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using pc::kTimerDataPort;
using pc::kTimerModePort;

// Channel 0, low byte then high byte, rate generator.
constexpr uint8_t kLowThenHighRate = 0x34;
constexpr uint8_t kLatchChannel0 = 0x00;
constexpr uint8_t kLowOnly = 0x14;

uint16_t ReadLatched(pc::TimerChip& timer, pc::Cycles now) {
  timer.Out(kTimerModePort, kLatchChannel0, now);
  const uint8_t low = timer.In(kTimerDataPort, now);
  const uint8_t high = timer.In(kTimerDataPort, now);
  return static_cast<uint16_t>(low | high << 8);
}

TEST(TimerChip, FromPowerOnItCountsTheBiosPeriodAndReloadsWithTheCountLastWritten) {
  pc::TimerChip timer;
  EXPECT_EQ(timer.NextDue(), pc::kTimerStandardCount);
  timer.Reload();
  EXPECT_EQ(timer.NextDue(), 2 * pc::kTimerStandardCount);
  // A new count takes effect at the next reload, not at the write.
  timer.Out(kTimerModePort, kLowThenHighRate, 1000);
  timer.Out(kTimerDataPort, 0x9C, 1000);
  timer.Out(kTimerDataPort, 0x2E, 1000);
  EXPECT_EQ(timer.NextDue(), 2 * pc::kTimerStandardCount);
  timer.Reload();
  EXPECT_EQ(timer.NextDue(), 2 * pc::kTimerStandardCount + 0x2E9C);
  // 0 stands for 65536.
  timer.Out(kTimerDataPort, 0, 2000);
  timer.Out(kTimerDataPort, 0, 2000);
  timer.Reload();
  EXPECT_EQ(timer.NextDue(), 3 * pc::kTimerStandardCount + 0x2E9C);
}

TEST(TimerChip, ALatchHoldsTheCountLeftAtItsTimeUntilBothBytesAreRead) {
  pc::TimerChip timer;
  EXPECT_EQ(ReadLatched(timer, 0x1234), pc::kTimerStandardCount - 0x1234);
  timer.Out(kTimerModePort, kLatchChannel0, 0x2000);
  EXPECT_EQ(timer.In(kTimerDataPort, 0x2000), 0x00);
  // Read later, the latched count stands; a second latch before the read is ignored.
  timer.Out(kTimerModePort, kLatchChannel0, 0x3000);
  EXPECT_EQ(timer.In(kTimerDataPort, 0x9000), 0xE0);
  // Unlatched, a read gives the count at its own time.
  timer.Out(kTimerModePort, kLowOnly, 0x9000);
  EXPECT_EQ(timer.In(kTimerDataPort, pc::kTimerStandardCount - 0x42), 0x42);
  EXPECT_EQ(timer.In(0x41, 0), 0xFF) << "the other channels are not there";
}

}  // namespace
