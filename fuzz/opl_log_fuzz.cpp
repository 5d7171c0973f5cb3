// libFuzzer target: the .dro and .vgm encoders on any list of timed register writes, each file
// read back: the same writes in the same order, each at its own rounded time, and the header's
// fields agreeing with the body. The input is three bytes a write: the gap since the one before
// (a 5-bit count shifted by 3 times a 3-bit exponent, in machine cycles, so that gaps run from
// none to a minute, and a whole log stays within the 32-bit lengths of both formats), the register,
// the value; a last gap gives the end of the log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/opl_log_dro.h"
#include "capture/opl_log_vgm.h"

namespace {

using capture::TimedOplWrite;

constexpr uint32_t kMillisecondHz = 1000;

pc::Cycles Gap(uint8_t code) {
  return pc::Cycles{code & 0x1Fu} << (3 * (code >> 5));
}

uint32_t Field32(const std::vector<uint8_t>& file, size_t at) {
  if (at + 4 > file.size()) std::abort();
  return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t{file[at + 3]} << 24;
}

void Expect(bool holds) {
  if (!holds) std::abort();
}

// Reads back the pairs after the register table: short delays of n + 1 ms, long delays of
// (n + 1) x 256 ms.
void CheckDro(const std::vector<uint8_t>& file, const std::vector<TimedOplWrite>& writes,
              pc::Cycles end) {
  Expect(file.size() >= 26 && std::string(file.begin(), file.begin() + 8) == "DBRAWOPL");
  const uint8_t short_delay = file[23];
  const uint8_t long_delay = file[24];
  const uint8_t table_size = file[25];
  size_t at = 26 + table_size;
  Expect(at <= file.size());
  uint64_t now_ms = 0;
  uint32_t pairs = 0;
  size_t next_write = 0;
  for (; at + 2 <= file.size(); at += 2, ++pairs) {
    const uint8_t index = file[at];
    const uint8_t value = file[at + 1];
    if (index == short_delay) {
      now_ms += value + 1u;
    } else if (index == long_delay) {
      now_ms += (value + 1u) * 256u;
    } else {
      Expect(index < table_size && next_write < writes.size());
      const TimedOplWrite& write = writes[next_write++];
      Expect(file[26 + index] == write.reg && value == write.value);
      Expect(now_ms == capture::NearestTickOf(write.when, kMillisecondHz));
    }
  }
  Expect(at == file.size() && next_write == writes.size());
  Expect(Field32(file, 12) == pairs);
  Expect(Field32(file, 16) == now_ms);
  Expect(now_ms >= capture::NearestTickOf(end, kMillisecondHz));
}

void CheckVgm(const std::vector<uint8_t>& file, const std::vector<TimedOplWrite>& writes) {
  Expect(file.size() > capture::kVgmHeaderBytes &&
         std::string(file.begin(), file.begin() + 4) == "Vgm ");
  Expect(Field32(file, 0x04) == file.size() - 4);
  uint64_t now = 0;
  size_t next_write = 0;
  size_t at = capture::kVgmHeaderBytes;
  for (;;) {
    Expect(at < file.size());
    const uint8_t command = file[at];
    if (command == 0x66) break;
    if (command == 0x5A) {
      Expect(at + 3 <= file.size() && next_write < writes.size());
      const TimedOplWrite& write = writes[next_write++];
      Expect(file[at + 1] == write.reg && file[at + 2] == write.value);
      Expect(now == capture::NearestTickOf(write.when, capture::kVgmSampleRateHz));
      at += 3;
    } else if (command == 0x61) {
      Expect(at + 3 <= file.size());
      now += file[at + 1] | file[at + 2] << 8;
      at += 3;
    } else {
      Expect(command >= 0x70 && command <= 0x7F);
      now += command - 0x70 + 1u;
      at += 1;
    }
  }
  Expect(at + 1 == file.size() && next_write == writes.size());
  Expect(Field32(file, 0x18) == now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::vector<TimedOplWrite> writes;
  pc::Cycles now = 0;
  size_t at = 0;
  for (; at + 3 <= size; at += 3) {
    now += Gap(data[at]);
    writes.push_back({now, data[at + 1], data[at + 2]});
  }
  const pc::Cycles end = now + (at < size ? Gap(data[at]) : 0);

  CheckVgm(capture::EncodeVgm(writes, end), writes);
  std::vector<uint8_t> dro;
  std::string error;
  if (capture::EncodeDro(writes, end, dro, error)) {
    CheckDro(dro, writes, end);
  } else {
    Expect(!error.empty());
  }
  return 0;
}
