// The OPL2's timers and status register, against the clock and against the MAME core's own
// model of them (AdPlug's fmopl).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pc/devices/opl_timers.h"

extern "C" {
#include <adplug/fmopl.h>
}

namespace {

using pc::Cycles;
using pc::OplTimers;

// Bit 7 is the interrupt flag, bit 6 timer 1's overflow and bit 5 timer 2's. So C0h means timer 1
// has overflowed and A0h timer 2.
constexpr uint8_t kFlags = 0xE0;

TEST(OplTimersTest, Timer1OverflowsAfter80MicrosecondStepsFromItsPreset) {
  for (uint8_t preset : {0xFF, 0xF0, 0x00}) {
    OplTimers timers;
    timers.Write(0x02, preset, 1000);
    timers.Write(0x04, 0x01, 1000);
    // The timer counts up from its preset and overflows past 255: FFh takes 1 step, F0h 16 and 00h
    // 256. The flag must be down one cycle earlier.
    const Cycles overflow = 1000 + (256 - preset) * pc::kOplTimer1StepCycles;
    EXPECT_EQ(timers.Status(overflow - 1) & kFlags, 0x00) << int{preset};
    EXPECT_EQ(timers.Status(overflow) & kFlags, 0xC0) << int{preset};
  }
}

TEST(OplTimersTest, Timer2Counts320MicrosecondSteps) {
  OplTimers timers;
  timers.Write(0x03, 0xFE, 0);
  timers.Write(0x04, 0x02, 0);
  // From FEh there are two steps left, of 384 cycles each, so the overflow comes at 768.
  EXPECT_EQ(timers.Status(2 * 384 - 1) & kFlags, 0x00);
  EXPECT_EQ(timers.Status(2 * 384) & kFlags, 0xA0);
}

TEST(OplTimersTest, ReloadsFromItsPresetAfterEachOverflow) {
  OplTimers timers;
  timers.Write(0x02, 0xFE, 0);
  timers.Write(0x04, 0x01, 0);
  EXPECT_EQ(timers.Status(200) & kFlags, 0xC0);
  // Bit 7 clears the flags and leaves the timer running, though the start bit is 0 in this write.
  // Overflows come every 2 * 96 = 192 cycles from the start, so the next is at 384, not 192 after
  // the clearing.
  timers.Write(0x04, 0x80, 200);
  EXPECT_EQ(timers.Status(383) & kFlags, 0x00);
  EXPECT_EQ(timers.Status(384) & kFlags, 0xC0);
}

TEST(OplTimersTest, IdleStatusIsThatOfAnOpl2) {
  EXPECT_EQ(OplTimers{}.Status(0), 0x06);
}

// A script of register writes and timer overflows, run through both models; the status
// (bits 7-5) must agree after every step.
struct Step {
  enum Kind { kWrite, kOverflow } kind;
  // The register for a write; for an overflow, 0 for timer 1 or 1 for timer 2.
  uint8_t reg_or_timer;
  uint8_t value;
  // Used for our model alone; the MAME core is given no time.
  Cycles at;
};

struct Script {
  const char* name;
  std::vector<Step> steps;
};

class MameCrossCheck : public ::testing::TestWithParam<Script> {};

TEST_P(MameCrossCheck, StatusAgreesAfterEveryStep) {
  std::unique_ptr<FM_OPL, void (*)(FM_OPL*)> mame(OPLCreate(OPL_TYPE_YM3812, 3579545, 49716),
                                                  OPLDestroy);
  OPLResetChip(mame.get());
  OplTimers ours;
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& step = GetParam().steps[i];
    if (step.kind == Step::kWrite) {
      ours.Write(step.reg_or_timer, step.value, step.at);
      // Port 0 selects the register and port 1 takes its value.
      OPLWrite(mame.get(), 0, step.reg_or_timer);
      OPLWrite(mame.get(), 1, step.value);
    } else {
      // The MAME core has to be told of an overflow. Ours is not: it must find it from the time in
      // the status read below, so a script's overflow times must be exact.
      OPLTimerOver(mame.get(), step.reg_or_timer);
    }
    EXPECT_EQ(ours.Status(step.at) & kFlags, OPLRead(mame.get(), 0) & kFlags) << "step " << i;
  }
}

constexpr Step::Kind W = Step::kWrite;
constexpr Step::Kind O = Step::kOverflow;

// In register 4, bits 0 and 1 start timers 1 and 2, and bits 6 and 5 mask them. Overflow times
// follow from the presets: FFh started at 30 overflows at 30 + 96, and F0h takes 16 steps of 96 or
// 384 cycles.
INSTANTIATE_TEST_SUITE_P(
    Scripts, MameCrossCheck,
    ::testing::Values(
        Script{"Detection",
               {{W, 0x04, 0x60, 0},
                {W, 0x04, 0x80, 10},
                {W, 0x02, 0xFF, 20},
                {W, 0x04, 0x21, 30},
                {O, 0, 0, 30 + 96},
                {W, 0x04, 0x60, 200},
                {W, 0x04, 0x80, 210}}},
        Script{"Timer2AloneWithTimer1Masked",
               {{W, 0x03, 0xFE, 0}, {W, 0x04, 0x42, 0}, {O, 1, 0, 768}, {W, 0x04, 0x80, 800}}},
        Script{"BothTimers",
               {{W, 0x02, 0xF0, 0},
                {W, 0x03, 0xF0, 0},
                {W, 0x04, 0x03, 0},
                {O, 0, 0, 16 * 96},
                {O, 1, 0, 16 * 384},
                {W, 0x04, 0x80, 16 * 384 + 1}}},
        Script{"MaskingClearsTheFlag",
               {{W, 0x02, 0xFF, 0}, {W, 0x04, 0x01, 0}, {O, 0, 0, 96}, {W, 0x04, 0x41, 100}}},
        Script{"MaskedTimerRaisesNothing",
               {{W, 0x02, 0xFF, 0}, {W, 0x04, 0x41, 0}, {O, 0, 0, 96}, {O, 0, 0, 192}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
