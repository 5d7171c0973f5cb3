#include "capture/opl_log_vgm.h"

#include <algorithm>
#include <string_view>

#include "capture/opl_log_bytes.h"

namespace capture {

namespace {

constexpr uint32_t kVersion151 = 0x151;
constexpr uint32_t kYm3812ClockHz = 3579545;
// The 1.51 header ends at 80h; the data offset field at 34h counts from itself.
constexpr size_t kHeaderBytes = 0x80;
constexpr size_t kEndOfFileOffsetField = 0x04;
constexpr size_t kTotalSamplesField = 0x18;
constexpr size_t kDataOffsetField = 0x34;
constexpr size_t kYm3812ClockField = 0x50;
constexpr size_t kYmf262ClockField = 0x5C;

constexpr uint8_t kWriteYm3812 = 0x5A;
constexpr uint8_t kWaitSamples = 0x61;
constexpr uint8_t kWaitShort = 0x70;  // 70h + n waits n + 1 samples
constexpr uint32_t kShortWaitMost = 16;
constexpr uint32_t kLongWaitMost = 0xFFFF;
constexpr uint8_t kEndOfData = 0x66;

void AppendWait(std::vector<uint8_t>& file, uint64_t samples) {
  while (samples > 0) {
    if (samples <= kShortWaitMost) {
      file.push_back(static_cast<uint8_t>(kWaitShort + samples - 1));
      return;
    }
    const auto step = static_cast<uint32_t>(std::min<uint64_t>(samples, kLongWaitMost));
    file.push_back(kWaitSamples);
    AppendLittleEndian(file, step, 2);
    samples -= step;
  }
}

}  // namespace

std::vector<uint8_t> EncodeVgm(std::span<const TimedOplWrite> writes, pc::Cycles end) {
  // The header is sized before its ident is written: growing the vector after a short append
  // is what GCC 12 misreads as an overread.
  std::vector<uint8_t> file(kHeaderBytes, 0);
  constexpr std::string_view kIdent = "Vgm ";
  std::copy(kIdent.begin(), kIdent.end(), file.begin());
  StoreLittleEndian32(file, 0x08, kVersion151);
  StoreLittleEndian32(file, kDataOffsetField, kHeaderBytes - kDataOffsetField);
  StoreLittleEndian32(file, kYm3812ClockField, kYm3812ClockHz);
  StoreLittleEndian32(file, kYmf262ClockField, 0);

  uint64_t now = 0;
  for (const TimedOplWrite& write : writes) {
    const uint64_t sample = NearestTickOf(write.when, kVgmSampleRateHz);
    AppendWait(file, sample - now);
    now = sample;
    file.push_back(kWriteYm3812);
    file.push_back(write.reg);
    file.push_back(write.value);
  }
  const uint64_t total = std::max(NearestTickOf(end, kVgmSampleRateHz), now);
  AppendWait(file, total - now);
  file.push_back(kEndOfData);

  StoreLittleEndian32(file, kTotalSamplesField, static_cast<uint32_t>(total));
  StoreLittleEndian32(file, kEndOfFileOffsetField, static_cast<uint32_t>(file.size() - 4));
  return file;
}

}  // namespace capture
