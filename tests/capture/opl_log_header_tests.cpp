// The fields of the two OPL log formats, and how a gap between writes is spelled in each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/opl_log_dro.h"
#include "capture/opl_log_vgm.h"

namespace capture {
namespace {

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t offset) {
  // Both formats store numbers with the low byte first. The top byte is widened before the shift
  // because a value of 80h or more would not fit a signed int after moving up 24 bits.
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         uint32_t{bytes[offset + 3]} << 24;
}

uint16_t Read16(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The machine cycle whose nearest tick of `rate_hz` is `tick`.
pc::Cycles CycleOfTick(uint64_t tick, uint32_t rate_hz) {
  // Adding half the rate before dividing rounds to the nearest cycle. With a timer input of about
  // 1.193 MHz, tick 1 at 1000 Hz is cycle 1193.
  return (tick * pc::kTimerInputHz + rate_hz / 2) / rate_hz;
}

// Three writes to two registers, so a register table has two entries, B0h first. The last two
// writes are 100 cycles apart, under a tenth of a millisecond, and fall on the same DRO
// millisecond.
const std::vector<TimedOplWrite> kThreeWrites{
    {0, 0xB0, 0x31}, {40000, 0x20, 0x01}, {40100, 0xB0, 0x11}};
constexpr pc::Cycles kTwoSeconds = 2 * pc::kTimerInputHz;

TEST(VgmLog, HeaderNamesOneYm3812AndTheFileItself) {
  const std::vector<uint8_t> vgm = EncodeVgm(kThreeWrites, kTwoSeconds);
  ASSERT_GE(vgm.size(), 0x80u);
  EXPECT_EQ(std::string(vgm.begin(), vgm.begin() + 4), "Vgm ");
  // The field counts from its own position at offset 4, so it is the file's size less 4.
  EXPECT_EQ(Read32(vgm, 0x04), vgm.size() - 4);
  EXPECT_EQ(Read32(vgm, 0x08), 0x151u);
  EXPECT_EQ(Read32(vgm, 0x14), 0u) << "no GD3 tag";
  EXPECT_EQ(Read32(vgm, 0x18), 88200u) << "total samples";
  EXPECT_EQ(Read32(vgm, 0x1C), 0u) << "no loop";
  EXPECT_GE(Read32(vgm, 0x34), 0x20u);
  EXPECT_EQ(Read32(vgm, 0x50), 3579545u);
  EXPECT_EQ(Read32(vgm, 0x5C), 0u);
  // The data offset is also relative to its own field, so 34h has to be added to find the first
  // command. There 5Ah starts a YM3812 write, followed by the register and the value; 66h ends the
  // stream.
  const size_t data = 0x34 + Read32(vgm, 0x34);
  ASSERT_LT(data, vgm.size());
  EXPECT_EQ(vgm[data], 0x5A);
  EXPECT_EQ(vgm[data + 1], 0xB0);
  EXPECT_EQ(vgm[data + 2], 0x31);
  EXPECT_EQ(vgm.back(), 0x66);
}

TEST(DroLog, HeaderCountsPairsAndMillisecondsAndListsRegistersInFirstUse) {
  std::vector<uint8_t> dro;
  std::string error;
  ASSERT_TRUE(EncodeDro(kThreeWrites, kTwoSeconds, dro, error)) << error;
  EXPECT_EQ(std::string(dro.begin(), dro.begin() + 8), "DBRAWOPL");
  EXPECT_EQ(Read16(dro, 0x08), 2);
  EXPECT_EQ(Read16(dro, 0x0A), 0);
  EXPECT_EQ(Read32(dro, 0x10), 2000u) << "length in ms";
  EXPECT_EQ(dro[0x14], 0) << "OPL2";
  EXPECT_EQ(dro[0x15], 0) << "interleaved";
  EXPECT_EQ(dro[0x16], 0) << "uncompressed";
  EXPECT_EQ(dro[0x17], 2) << "short delay code after the table's two registers";
  EXPECT_EQ(dro[0x18], 3) << "long delay code";
  ASSERT_EQ(dro[0x19], 2);
  EXPECT_EQ(dro[0x1A], 0xB0);
  EXPECT_EQ(dro[0x1B], 0x20);
  const size_t pairs_start = 0x1C;
  // The length is counted in pairs, not bytes: the 12 bytes expected below make 6.
  EXPECT_EQ(Read32(dro, 0x0C), (dro.size() - pairs_start) / 2);
  // B0h at 0 ms; 34 ms (40000 cycles is 33.52 ms) as delay 33; two writes; the rest of the
  // two seconds as 7 x 256 ms and then 174 ms.
  const std::vector<uint8_t> pairs(dro.begin() + pairs_start, dro.end());
  EXPECT_EQ(pairs, (std::vector<uint8_t>{0, 0x31, 2, 33, 1, 0x01, 0, 0x11, 3, 6, 2, 173}));
}

// One gap between two writes and the bytes that must stand for it. The ticks are samples in the
// VGM suite and milliseconds in the DRO suite.
struct GapCase {
  uint64_t ticks;
  std::vector<uint8_t> spelled;
};

class VgmWait : public testing::TestWithParam<GapCase> {};

TEST_P(VgmWait, IsTheShortestRunOfWaitCommands) {
  const GapCase& gap = GetParam();
  // The first write is at time 0, so no wait comes before it, and the log ends at the second
  // write, so none comes after it.
  const std::vector<TimedOplWrite> writes{{0, 0x01, 0x20},
                                          {CycleOfTick(gap.ticks, kVgmSampleRateHz), 0x08, 0}};
  const std::vector<uint8_t> vgm = EncodeVgm(writes, writes.back().when);
  // 83h is the 80h bytes of header plus the three-byte first write. The 4 bytes dropped at the end
  // are the second write and the end command.
  std::vector<uint8_t> between(vgm.begin() + 0x83, vgm.end() - 4);
  EXPECT_EQ(between, gap.spelled);
}

// The codes 70h to 7Fh wait 1 to 16 samples in one byte; 61h takes a 16-bit count, low byte first,
// of at most 65535. So 17 is the first gap that needs three bytes, and 65536 is split into 65535
// and 1.
INSTANTIATE_TEST_SUITE_P(Samples, VgmWait,
                         testing::Values(GapCase{0, {}}, GapCase{1, {0x70}}, GapCase{16, {0x7F}},
                                         GapCase{17, {0x61, 17, 0}},
                                         GapCase{65535, {0x61, 0xFF, 0xFF}},
                                         GapCase{65536, {0x61, 0xFF, 0xFF, 0x70}},
                                         GapCase{65535 + 17, {0x61, 0xFF, 0xFF, 0x61, 17, 0}}));

class DroDelay : public testing::TestWithParam<GapCase> {};

TEST_P(DroDelay, IsLongDelaysThenOneShortDelay) {
  const GapCase& gap = GetParam();
  // The end of the run is the second write's own time, so no closing delay gets between it and the
  // end of the file.
  const std::vector<TimedOplWrite> writes{{0, 0x01, 0x20}, {CycleOfTick(gap.ticks, 1000), 0x08, 0}};
  std::vector<uint8_t> dro;
  std::string error;
  ASSERT_TRUE(EncodeDro(writes, writes.back().when, dro, error)) << error;
  // Header, two table entries, the first pair; the last pair is the second write.
  std::vector<uint8_t> between(dro.begin() + 0x1C + 2, dro.end() - 2);
  // A short delay stores its milliseconds less one, and a long one its count of 256 ms blocks less
  // one. So 257 ms is 3, 0 for 256 and then 2, 0 for the last one, while an exact multiple of 256
  // needs no short delay.
  EXPECT_EQ(between, gap.spelled);
}

// Delay codes are 2 (short) and 3 (long) after the table's two registers.
INSTANTIATE_TEST_SUITE_P(Milliseconds, DroDelay,
                         testing::Values(GapCase{0, {}}, GapCase{1, {2, 0}}, GapCase{255, {2, 254}},
                                         GapCase{256, {3, 0}}, GapCase{257, {3, 0, 2, 0}},
                                         GapCase{65536, {3, 255}},
                                         GapCase{65536 + 256 + 5, {3, 255, 3, 0, 2, 4}}));

}  // namespace
}  // namespace capture
