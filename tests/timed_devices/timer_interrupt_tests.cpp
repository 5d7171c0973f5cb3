// The timer chip, the interrupt controller and the BIOS handler, seen from the bus.
#include <gtest/gtest.h>

#include <vector>

#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/machine_time.h"
#include "platform/port_bus.h"
#include "platform/ports.h"
#include "platform/timed_devices.h"

namespace {

using platform::Cycles;

platform::MachineOptions Silent() {
  platform::MachineOptions options;
  options.sound = false;
  return options;
}

// 0x34 selects counter 0, low byte then high byte, as a repeating rate generator. A count of 22095
// (0x564F) goes out as 0x4F, then 0x56.
void ProgramTimer(uint16_t count) {
  platform::PortOut(0x43, 0x34);
  platform::PortOut(0x40, count & 0xFF);
  platform::PortOut(0x40, count >> 8);
}

// Global because interrupt handlers are plain functions without a context; SetUp empties it for
// each case.
std::vector<Cycles> tick_times;
void RecordTickWithoutEoi() {
  tick_times.push_back(platform::MachineNow());
}
void RecordTick() {
  RecordTickWithoutEoi();
  platform::PortOut(0x20, 0x20);
}

Cycles handler_time = 0;
void RecordHandlerTime() {
  // Each read would move the main flow's clock on, so reading the clock after both shows whether
  // they cost time inside a handler.
  platform::PortIn(0x61);
  platform::PortIn(0x61);
  handler_time = platform::MachineNow();
  platform::PortOut(0x20, 0x20);
}

class TimerInterruptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetTimedDevices(Silent());
    tick_times.clear();
  }
};

TEST_F(TimerInterruptTest, BiosHandlerCountsAtTheStandardRate) {
  // A tick is due exactly on its cycle: one cycle short of the tenth still gives 9.
  platform::RunMachineUntil(65536 * 10 - 1);
  EXPECT_EQ(platform::BiosTickCount(), 9u);
  platform::RunMachineUntil(65536 * 10);
  EXPECT_EQ(platform::BiosTickCount(), 10u);
}

TEST_F(TimerInterruptTest, NewCountTakesEffectAtTheNextReload) {
  platform::SetVector(8, RecordTick);
  ProgramTimer(22095);
  // The period already running keeps its 65536 cycles; the three after it last 22095 each.
  platform::RunMachineUntil(65536 + 3 * 22095);
  EXPECT_EQ(tick_times,
            (std::vector<Cycles>{65536, 65536 + 22095, 65536 + 2 * 22095, 65536 + 3 * 22095}));
}

TEST_F(TimerInterruptTest, CountZeroMeans65536) {
  ProgramTimer(1000);
  platform::RunMachineUntil(65536);  // the reload that takes the count of 1000
  ProgramTimer(0);
  platform::SetVector(8, RecordTick);
  // The loaded count of 1000 runs out first, at 66536; only then does the 0 take over for a full
  // 65536 cycles.
  platform::RunMachineUntil(65536 + 1000 + 65536);
  EXPECT_EQ(tick_times, (std::vector<Cycles>{65536 + 1000, 65536 + 1000 + 65536}));
}

// The clock is moved in uneven steps; interrupt k still falls at the sum of the counts.
TEST_F(TimerInterruptTest, TicksDoNotDriftWhateverTheSteps) {
  ProgramTimer(22095);
  platform::SetVector(8, RecordTick);
  Cycles now = 0;
  // The steps run 1, 8, 57, 400, 2801, 19608 and so on, never above 30011, so some span more than
  // one tick.
  for (Cycles step = 1; now < 100 * 22095; step = step * 7 % 30011 + 1) {
    now += step;
    platform::RunMachineUntil(now);
  }
  // The clock reaches at least 2209500, which gives 98 ticks or more; the check keeps the loop
  // below from passing on an empty list.
  ASSERT_GT(tick_times.size(), 90u);
  for (size_t k = 0; k < tick_times.size(); ++k) EXPECT_EQ(tick_times[k], 65536 + k * 22095);
}

// Inside the handler the clock stands still at the tick's due time.
TEST_F(TimerInterruptTest, HandlerRunsAtTheDueTime) {
  platform::SetVector(8, RecordHandlerTime);
  platform::RunMachineUntil(70000);
  EXPECT_EQ(handler_time, 65536u);
}

TEST_F(TimerInterruptTest, MainFlowPortAccessesMoveTheClock) {
  const Cycles before = platform::MachineNow();
  // No card is present here, yet reading its unclaimed port still takes time.
  for (int i = 0; i < 10; ++i) platform::PortIn(0x388);
  EXPECT_EQ(platform::MachineNow() - before, 10 * platform::kPortAccessCycles);
}

// Without an end-of-interrupt the line stays in service; the ticks that come meanwhile are
// held as one request, delivered when the EOI comes.
TEST_F(TimerInterruptTest, TicksInServiceAreHeldAsOneRequest) {
  platform::SetVector(8, RecordTickWithoutEoi);
  platform::RunMachineUntil(65536 * 4);
  // Four ticks have come due: the first was delivered and the other three merged into one request.
  EXPECT_EQ(tick_times.size(), 1u);
  platform::PortOut(0x20, 0x20);
  // The held tick is delivered within the EOI write itself, without moving the clock to another
  // tick.
  EXPECT_EQ(tick_times.size(), 2u);
  platform::PortOut(0x20, 0x20);
  // The second EOI finds no request left, so nothing more is delivered.
  EXPECT_EQ(tick_times.size(), 2u);
}

TEST_F(TimerInterruptTest, TicksWhileDisabledWaitForEnable) {
  platform::SetVector(8, RecordTick);
  platform::RunMachineUntil(65535);
  platform::DisableInterrupts();
  platform::RunMachineUntil(65536 * 3);
  EXPECT_TRUE(tick_times.empty());
  platform::EnableInterrupts();
  // Three ticks came due while interrupts were off, but only one is delivered on enabling.
  EXPECT_EQ(tick_times.size(), 1u);
  platform::RunMachineUntil(65536 * 4);
  EXPECT_EQ(tick_times.size(), 2u);
}

TEST_F(TimerInterruptTest, MaskedLineDeliversNothing) {
  platform::SetVector(8, RecordTick);
  // Bit 0 of the mask is the timer's line.
  platform::PortOut(0x21, 0x01);
  platform::RunMachineUntil(65536 * 3);
  EXPECT_TRUE(tick_times.empty());
  platform::PortOut(0x21, 0x00);
  platform::RunMachineUntil(65536 * 4);
  // Only the fourth tick arrives: those that passed under the mask are lost, unlike ticks held
  // while interrupts are disabled.
  EXPECT_EQ(tick_times.size(), 1u);
}

TEST_F(TimerInterruptTest, CallInterruptHandlerRunsTheSavedHandler) {
  const platform::InterruptHandler bios = platform::GetVector(8);
  platform::CallInterruptHandler(bios);
  // The clock has not reached a tick, so the count comes from the direct call alone.
  EXPECT_EQ(platform::BiosTickCount(), 1u);
}

TEST_F(TimerInterruptTest, LatchedCountReadsBackLowThenHigh) {
  platform::RunMachineUntil(65536 - 0x1234);
  // Latches counter 0, so that both bytes come from one moment although the clock moves between
  // the reads.
  platform::PortOut(0x43, 0x00);
  const uint8_t low = platform::PortIn(0x40);
  const uint8_t high = platform::PortIn(0x40);
  // 0x1234 cycles were left before the reload, and the latch command itself used up one port
  // access.
  EXPECT_EQ(high * 256 + low, 0x1234 - platform::kPortAccessCycles);
}

TEST_F(TimerInterruptTest, UnclaimedPortsReadFF) {
  // 0x388 and 0x389 belong here because the fixture leaves the sound card out.
  for (uint16_t port : {0x61, 0x388, 0x389, 0x3DA}) EXPECT_EQ(platform::PortIn(port), 0xFF) << port;
}

}  // namespace
