// Our .dro and .vgm files as AdPlug's own loaders play them: the same writes, in the same
// order, each at its exact time to within half a tick of the format's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "capture/opl_log_dro.h"
#include "capture/opl_log_vgm.h"
#include "tests/support/adplug_replay.h"
#include "tests/support/scratch_directory.h"

namespace capture {
namespace {

// The song's timer: 1193180 div 54 cycles a tick.
constexpr pc::Cycles kTickCycles = 22095;
// Outside the timer interrupt a register write costs 100 status reads and two port writes
// on the bus, 2 cycles each; inside it the bus takes no time.
constexpr pc::Cycles kMainFlowWriteCycles = 204;

double Seconds(pc::Cycles when) {
  return static_cast<double>(when) / pc::kTimerInputHz;
}

// Ticks at 54 Hz, each with a voice's worth of writes at the tick's time; some ticks write
// nothing, so that the gaps vary.
std::vector<TimedOplWrite> TickWrites(pc::Cycles start, int ticks) {
  std::vector<TimedOplWrite> writes;
  for (int tick = 0; tick < ticks; ++tick) {
    if (tick % 7 == 3) continue;
    const pc::Cycles at = start + static_cast<pc::Cycles>(tick) * kTickCycles;
    const int count = 1 + tick % 4;
    for (int i = 0; i < count; ++i) {
      const auto reg = static_cast<uint8_t>(0xA0 + (tick + i) % 9);
      writes.push_back({at, reg, static_cast<uint8_t>(tick * 31 + i)});
    }
  }
  return writes;
}

struct LogCase {
  const char* name;
  std::vector<TimedOplWrite> writes;
  pc::Cycles end;
};

std::vector<LogCase> LogCases() {
  std::vector<LogCase> cases;
  cases.push_back({"TicksAt54Hz", TickWrites(100000, 500), 600 * kTickCycles});
  cases.push_back({"FirstWriteAtPowerOn",
                   {{0, 0x01, 0x00}, {0, 0x04, 0x60}, {1500, 0x04, 0x80}},
                   pc::kTimerInputHz});
  // 70 s of silence: more than the longest delay code (65536 ms) and than the longest
  // VGM wait (65535 samples).
  std::vector<TimedOplWrite> long_gap = TickWrites(0, 20);
  const pc::Cycles later = 70ull * pc::kTimerInputHz + 12345;
  for (const TimedOplWrite& write : TickWrites(later, 20)) long_gap.push_back(write);
  cases.push_back({"SeventySecondsOfSilence", long_gap, later + 30 * kTickCycles});
  // Every register an OPL2 program may touch, including 00h and FFh.
  std::vector<TimedOplWrite> registers;
  for (int reg = 0; reg < 256; reg += 3) {
    registers.push_back({static_cast<pc::Cycles>(reg) * 5000, static_cast<uint8_t>(reg),
                         static_cast<uint8_t>(255 - reg)});
  }
  registers.push_back({2'000'000, 0xFF, 0x12});
  cases.push_back({"ScatteredRegisters", registers, 2'000'000});
  return cases;
}

// The start-up's detection writes, one after another on the main flow, then the first tick.
// AdPlug's VGM player skips every pause shorter than 40 samples, so only the DRO player can
// show these at their times.
std::vector<LogCase> MainFlowCases() {
  std::vector<TimedOplWrite> detection;
  const uint8_t registers[][2] = {{0x01, 0x00}, {0x04, 0x60}, {0x04, 0x80}, {0x02, 0xFF},
                                  {0x04, 0x21}, {0x04, 0x60}, {0x04, 0x80}};
  pc::Cycles at = 40;
  for (const auto& [reg, value] : registers) {
    detection.push_back({at, reg, value});
    at += kMainFlowWriteCycles;
  }
  for (const TimedOplWrite& write : TickWrites(5000, 10)) detection.push_back(write);
  return {{"DetectionOnTheMainFlow", detection, 12 * kTickCycles}};
}

struct FormatCase {
  const char* extension;
  uint32_t clock_hz;
  const char* player_type;
};

class OplLogReplay : public testing::TestWithParam<std::tuple<FormatCase, LogCase>> {
 protected:
  support::Replay Play(const FormatCase& format, const LogCase& log) {
    std::vector<uint8_t> bytes;
    if (std::string(format.extension) == "vgm") {
      bytes = EncodeVgm(log.writes, log.end);
    } else {
      std::string error;
      EXPECT_TRUE(EncodeDro(log.writes, log.end, bytes, error)) << error;
    }
    return support::ReplayWithAdPlug(
        directory_.Write(std::string("log.") + format.extension, bytes));
  }

  support::ScratchDirectory directory_;
};

TEST_P(OplLogReplay, GivesEveryWriteInOrderAtItsExactTime) {
  const auto& [format, log] = GetParam();
  const support::Replay replay = Play(format, log);
  ASSERT_TRUE(replay.loaded);
  EXPECT_EQ(replay.type, format.player_type);
  ASSERT_EQ(replay.writes.size(), log.writes.size());
  // Half a tick of the format's clock, and a little for the player's float refresh rate.
  const double tolerance = 0.5 / format.clock_hz + 2e-6;
  for (size_t i = 0; i < log.writes.size(); ++i) {
    SCOPED_TRACE("write " + std::to_string(i));
    EXPECT_EQ(replay.writes[i].chip, 0);
    EXPECT_EQ(replay.writes[i].reg, log.writes[i].reg);
    EXPECT_EQ(replay.writes[i].value, log.writes[i].value);
    EXPECT_NEAR(replay.writes[i].seconds, Seconds(log.writes[i].when), tolerance);
  }
}

TEST_P(OplLogReplay, LastsUntilTheEndOfTheRun) {
  const auto& [format, log] = GetParam();
  const support::Replay replay = Play(format, log);
  ASSERT_TRUE(replay.loaded);
  EXPECT_NEAR(replay.length_seconds, Seconds(log.end), 0.5 / format.clock_hz + 2e-6);
}

INSTANTIATE_TEST_SUITE_P(
    , OplLogReplay,
    testing::Combine(testing::Values(FormatCase{"dro", 1000, "DOSBox Raw OPL v2.0"},
                                     FormatCase{"vgm", kVgmSampleRateHz,
                                                "Video Game Music 1.51 (OPL2)"}),
                     testing::ValuesIn(LogCases())),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).extension) + "_" + std::get<1>(info.param).name;
    });

INSTANTIATE_TEST_SUITE_P(
    MainFlow, OplLogReplay,
    testing::Combine(testing::Values(FormatCase{"dro", 1000, "DOSBox Raw OPL v2.0"}),
                     testing::ValuesIn(MainFlowCases())),
    [](const auto& info) { return std::string(std::get<1>(info.param).name); });

TEST(DroLog, RefusesMoreRegistersThanItsTableCanName) {
  std::vector<TimedOplWrite> writes;
  for (int reg = 0; reg < 127; ++reg) writes.push_back({0, static_cast<uint8_t>(reg), 0});
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(EncodeDro(writes, 0, bytes, error));
  EXPECT_NE(error.find("use a .vgm file"), std::string::npos) << error;
  writes.pop_back();
  EXPECT_TRUE(EncodeDro(writes, 0, bytes, error)) << error;
}

}  // namespace
}  // namespace capture
