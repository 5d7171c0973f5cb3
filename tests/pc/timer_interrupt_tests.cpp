// The timer chip, the interrupt controller and the BIOS handler, seen from the bus.
#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/port_bus.h"
#include "pc/services/bios_timer.h"
#include "pc/services/interrupts.h"
#include "pc/services/sound.h"
#include "tests/support/powered_machine.h"

namespace {

using pc::Cycles;

pc::MachineOptions Silent() {
  pc::MachineOptions options;
  options.sound = false;
  return options;
}

// 0x34 selects channel 0, low byte then high byte, in mode 2, so the two writes must keep this
// order: 22095 (0x564F) goes out as 0x4F, then 0x56.
void ProgramTimer(uint16_t count) {
  pc::PortOut(0x43, 0x34);
  pc::PortOut(0x40, count & 0xFF);
  pc::PortOut(0x40, count >> 8);
}

// The handlers take no arguments, so they leave their results in globals; SetUp empties this one
// between cases.
std::vector<Cycles> tick_times;
void RecordTickWithoutEoi() {
  tick_times.push_back(pc::MachineNow());
}
void RecordTick() {
  RecordTickWithoutEoi();
  pc::PortOut(0x20, 0x20);
}

Cycles handler_time = 0;
void RecordHandlerTime() {
  // In the main flow each read would move the clock; if these did, the time noted would be later
  // than the tick's.
  pc::PortIn(0x61);
  pc::PortIn(0x61);
  handler_time = pc::MachineNow();
  pc::PortOut(0x20, 0x20);
}

class TimerInterruptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::PowerOn(Silent());
    tick_times.clear();
  }
};

TEST_F(TimerInterruptTest, BiosHandlerCountsAtTheStandardRate) {
  // The limit is inclusive: a tick due exactly at the given time has run when RunMachineUntil
  // returns.
  pc::RunMachineUntil(65536 * 10 - 1);
  EXPECT_EQ(pc::BiosTickCount(), 9u);
  pc::RunMachineUntil(65536 * 10);
  EXPECT_EQ(pc::BiosTickCount(), 10u);
}

TEST_F(TimerInterruptTest, NewCountTakesEffectAtTheNextReload) {
  pc::SetVector(8, RecordTick);
  ProgramTimer(22095);
  pc::RunMachineUntil(65536 + 3 * 22095);
  EXPECT_EQ(tick_times,
            (std::vector<Cycles>{65536, 65536 + 22095, 65536 + 2 * 22095, 65536 + 3 * 22095}));
}

TEST_F(TimerInterruptTest, CountZeroMeans65536) {
  // The tick at 65536 loads 1000, so the zero written after it waits until 66536, and the next
  // tick comes at 132072. The handler is set late to leave out the first tick.
  ProgramTimer(1000);
  pc::RunMachineUntil(65536);  // the reload that takes the count of 1000
  ProgramTimer(0);
  pc::SetVector(8, RecordTick);
  pc::RunMachineUntil(65536 + 1000 + 65536);
  EXPECT_EQ(tick_times, (std::vector<Cycles>{65536 + 1000, 65536 + 1000 + 65536}));
}

// The clock is moved in uneven steps; interrupt k still falls at the sum of the counts.
TEST_F(TimerInterruptTest, TicksDoNotDriftWhateverTheSteps) {
  ProgramTimer(22095);
  pc::SetVector(8, RecordTick);
  Cycles now = 0;
  // Steps run 1, 8, 57, 400 and so on, staying between 1 and 30011, so some are longer than a
  // whole period of 22095.
  for (Cycles step = 1; now < 100 * 22095; step = step * 7 % 30011 + 1) {
    now += step;
    pc::RunMachineUntil(now);
  }
  // At least 98 ticks are due by now; this check keeps the loop below from passing on an empty
  // list.
  ASSERT_GT(tick_times.size(), 90u);
  for (size_t k = 0; k < tick_times.size(); ++k) EXPECT_EQ(tick_times[k], 65536 + k * 22095);
}

// Inside the handler the clock stands still at the tick's due time.
TEST_F(TimerInterruptTest, HandlerRunsAtTheDueTime) {
  pc::SetVector(8, RecordHandlerTime);
  pc::RunMachineUntil(70000);
  EXPECT_EQ(handler_time, 65536u);
}

TEST_F(TimerInterruptTest, MainFlowPortAccessesMoveTheClock) {
  const Cycles before = pc::MachineNow();
  for (int i = 0; i < 10; ++i) pc::PortIn(0x388);
  EXPECT_EQ(pc::MachineNow() - before, 10 * pc::kPortAccessCycles);
}

// Without an end-of-interrupt the line stays in service; the ticks that come meanwhile are
// held as one request, delivered when the EOI comes.
TEST_F(TimerInterruptTest, TicksInServiceAreHeldAsOneRequest) {
  pc::SetVector(8, RecordTickWithoutEoi);
  pc::RunMachineUntil(65536 * 4);
  EXPECT_EQ(tick_times.size(), 1u);
  pc::PortOut(0x20, 0x20);
  EXPECT_EQ(tick_times.size(), 2u);
  // This ends the service of the held tick, whose handler sent no EOI either; the three ticks
  // missed had merged into one, so nothing follows.
  pc::PortOut(0x20, 0x20);
  EXPECT_EQ(tick_times.size(), 2u);
}

TEST_F(TimerInterruptTest, TicksWhileDisabledWaitForEnable) {
  pc::SetVector(8, RecordTick);
  pc::RunMachineUntil(65535);
  pc::DisableInterrupts();
  pc::RunMachineUntil(65536 * 3);
  EXPECT_TRUE(tick_times.empty());
  pc::EnableInterrupts();
  EXPECT_EQ(tick_times.size(), 1u);
  pc::RunMachineUntil(65536 * 4);
  EXPECT_EQ(tick_times.size(), 2u);
}

TEST_F(TimerInterruptTest, MaskedLineDeliversNothing) {
  pc::SetVector(8, RecordTick);
  pc::PortOut(0x21, 0x01);
  pc::RunMachineUntil(65536 * 3);
  EXPECT_TRUE(tick_times.empty());
  // Ticks that came while masked are gone, unlike the one held while interrupts were disabled: the
  // tick counted below is the one due at 65536 * 4.
  pc::PortOut(0x21, 0x00);
  pc::RunMachineUntil(65536 * 4);
  EXPECT_EQ(tick_times.size(), 1u);
}

TEST_F(TimerInterruptTest, CallInterruptHandlerRunsTheSavedHandler) {
  const pc::InterruptHandler bios = pc::GetVector(8);
  pc::CallInterruptHandler(bios);
  EXPECT_EQ(pc::BiosTickCount(), 1u);
}

TEST_F(TimerInterruptTest, LatchedCountReadsBackLowThenHigh) {
  pc::RunMachineUntil(65536 - 0x1234);
  // 0x1234 cycles are left before the reload, and the latch command itself takes kPortAccessCycles
  // before the count is held.
  pc::PortOut(0x43, 0x00);
  // Separate statements fix the order of the two reads; within one expression it would be
  // unspecified.
  const uint8_t low = pc::PortIn(0x40);
  const uint8_t high = pc::PortIn(0x40);
  EXPECT_EQ(high * 256 + low, 0x1234 - pc::kPortAccessCycles);
}

TEST_F(TimerInterruptTest, UnclaimedPortsReadFF) {
  for (uint16_t port : {0x61, 0x388, 0x389, 0x3DA}) EXPECT_EQ(pc::PortIn(port), 0xFF) << port;
}

}  // namespace
