/*
 * Encodes time-ordered register writes as one complete .dro image. A first pass collects the
 * registers in use, because the header lists them ahead of the data and the two indices just past
 * that list become the delay codes. A second pass emits each write as a pair, after whatever delay
 * pairs bring the running clock to the write's rounded millisecond. The pair count is known only
 * then, so it is patched over a zero left in the header.
 */
#include "capture/opl_log_dro.h"

#include <algorithm>
#include <array>

#include "capture/opl_log_bytes.h"

namespace capture {

namespace {

constexpr uint32_t kMillisecondHz = 1000;
constexpr uint8_t kHardwareOpl2 = 0;
constexpr uint8_t kFormatInterleaved = 0;
constexpr uint8_t kUncompressed = 0;
// Indices 0..127 name registers of the first chip (bit 7 would select a second one); two of
// them must be left for the delay codes.
constexpr size_t kMostIndices = 128;
constexpr size_t kMostRegisters = kMostIndices - 2;
// A delay byte holds one less than its count, so 0 to 255 stand for 1 to 256.
constexpr uint32_t kShortDelayMostMs = 256;
constexpr uint32_t kLongDelayUnitMs = 256;

struct RegisterTable {
  std::vector<uint8_t> registers;
  // -1 until the register is first seen, then its position in `registers`, which is the index its
  // pairs carry.
  std::array<int, 256> index_of;
};

// Registers in the order of their first write.
RegisterTable TableOf(std::span<const TimedOplWrite> writes) {
  RegisterTable table;
  table.index_of.fill(-1);
  for (const TimedOplWrite& write : writes) {
    if (table.index_of[write.reg] >= 0) continue;
    table.index_of[write.reg] = static_cast<int>(table.registers.size());
    table.registers.push_back(write.reg);
  }
  return table;
}

class PairWriter {
 public:
  PairWriter(std::vector<uint8_t>& file, uint8_t short_delay, uint8_t long_delay)
      : file_(file), short_delay_(short_delay), long_delay_(long_delay) {}

  // `ms` must not be earlier than in the call before, since the gap is unsigned. A gap of 1000 ms
  // becomes a long pair of value 2 (3 x 256 = 768) and a short pair of value 231 (the remaining
  // 232); a gap of 0 adds nothing.
  void WaitUntil(uint64_t ms) {
    uint64_t gap = ms - now_ms_;
    now_ms_ = ms;
    while (gap >= kLongDelayUnitMs) {
      const uint64_t units = std::min<uint64_t>(gap / kLongDelayUnitMs, 256);
      Pair(long_delay_, static_cast<uint8_t>(units - 1));
      gap -= units * kLongDelayUnitMs;
    }
    if (gap > 0) Pair(short_delay_, static_cast<uint8_t>(gap - 1));
  }

  void Pair(uint8_t index, uint8_t value) {
    file_.push_back(index);
    file_.push_back(value);
    ++pairs_;
  }

  uint32_t pairs() const { return pairs_; }

 private:
  static_assert(kShortDelayMostMs == kLongDelayUnitMs, "a short delay covers any remainder");
  std::vector<uint8_t>& file_;
  uint8_t short_delay_;
  uint8_t long_delay_;
  uint64_t now_ms_ = 0;
  uint32_t pairs_ = 0;
};

}  // namespace

bool EncodeDro(std::span<const TimedOplWrite> writes, pc::Cycles end, std::vector<uint8_t>& file,
               std::string& error) {
  const RegisterTable table = TableOf(writes);
  if (table.registers.size() > kMostRegisters) {
    error = "the OPL log uses " + std::to_string(table.registers.size()) +
            " registers, more than the " + std::to_string(kMostRegisters) +
            " a .dro file can name; use a .vgm file";
    return false;
  }
  // With the full 126 registers the codes are 126 and 127, so bit 7 stays clear in both.
  const auto short_delay = static_cast<uint8_t>(table.registers.size());
  const auto long_delay = static_cast<uint8_t>(short_delay + 1);
  const uint64_t last_write_ms =
      writes.empty() ? 0 : NearestTickOf(writes.back().when, kMillisecondHz);
  // An `end` before the last write is moved up to it, so the closing wait cannot run backwards.
  const uint64_t length_ms = std::max(NearestTickOf(end, kMillisecondHz), last_write_ms);

  file.clear();
  AppendText(file, "DBRAWOPL");
  AppendLittleEndian(file, 2, 2);
  AppendLittleEndian(file, 0, 2);
  const size_t pair_count_offset = file.size();
  AppendLittleEndian(file, 0, 4);
  AppendLittleEndian(file, static_cast<uint32_t>(length_ms), 4);
  file.push_back(kHardwareOpl2);
  file.push_back(kFormatInterleaved);
  file.push_back(kUncompressed);
  file.push_back(short_delay);
  file.push_back(long_delay);
  file.push_back(static_cast<uint8_t>(table.registers.size()));
  file.insert(file.end(), table.registers.begin(), table.registers.end());

  PairWriter pairs(file, short_delay, long_delay);
  for (const TimedOplWrite& write : writes) {
    pairs.WaitUntil(NearestTickOf(write.when, kMillisecondHz));
    pairs.Pair(static_cast<uint8_t>(table.index_of[write.reg]), write.value);
  }
  pairs.WaitUntil(length_ms);
  StoreLittleEndian32(file, pair_count_offset, pairs.pairs());
  return true;
}

}  // namespace capture
