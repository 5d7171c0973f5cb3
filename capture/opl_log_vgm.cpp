/*
 * Builds a .vgm log from two independent parts: commands appended to a buffer the caller owns, and
 * a header computed from nothing but the sample total and the command byte count. The encoder
 * remembers only the sample it has reached, so the caller may empty the buffer between writes and
 * make a new header whenever the totals change. EncodeVgm joins both parts for a log held whole.
 */
#include "capture/opl_log_vgm.h"

#include <algorithm>
#include <string_view>

#include "capture/opl_log_bytes.h"

namespace capture {

namespace {

constexpr uint32_t kVersion151 = 0x151;
constexpr uint32_t kYm3812ClockHz = 3579545;
// The data offset field at 34h counts from itself.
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

// Zero samples append nothing. 65540 samples become a 61h command for 65535 and then the single
// byte 74h for the last 5.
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

// The wait is the difference of two rounded absolute times, so a write earlier than the one before
// would wrap it; writes on the same sample get no wait between them.
void VgmEncoder::Add(const TimedOplWrite& write, std::vector<uint8_t>& commands) {
  const uint64_t sample = NearestTickOf(write.when, kVgmSampleRateHz);
  AppendWait(commands, sample - now_);
  now_ = sample;
  commands.push_back(kWriteYm3812);
  commands.push_back(write.reg);
  commands.push_back(write.value);
}

// Goes last and once, as the end marker closes the data.
void VgmEncoder::End(pc::Cycles end, std::vector<uint8_t>& commands) {
  const uint64_t total = std::max(NearestTickOf(end, kVgmSampleRateHz), now_);
  AppendWait(commands, total - now_);
  now_ = total;
  commands.push_back(kEndOfData);
}

std::vector<uint8_t> VgmHeader(uint64_t total_samples, size_t command_bytes) {
  // The header is sized before its ident is written: growing the vector after a short append
  // is what GCC 12 misreads as an overread.
  std::vector<uint8_t> header(kVgmHeaderBytes, 0);
  constexpr std::string_view kIdent = "Vgm ";
  std::copy(kIdent.begin(), kIdent.end(), header.begin());
  StoreLittleEndian32(header, 0x08, kVersion151);
  StoreLittleEndian32(header, kDataOffsetField, kVgmHeaderBytes - kDataOffsetField);
  StoreLittleEndian32(header, kYm3812ClockField, kYm3812ClockHz);
  StoreLittleEndian32(header, kYmf262ClockField, 0);
  StoreLittleEndian32(header, kTotalSamplesField, static_cast<uint32_t>(total_samples));
  // This offset too counts from its own field, at 04h: 100 command bytes give 128 + 100 - 4 = 224.
  StoreLittleEndian32(header, kEndOfFileOffsetField,
                      static_cast<uint32_t>(kVgmHeaderBytes + command_bytes - 4));
  return header;
}

std::vector<uint8_t> EncodeVgm(std::span<const TimedOplWrite> writes, pc::Cycles end) {
  VgmEncoder encoder;
  std::vector<uint8_t> commands;
  for (const TimedOplWrite& write : writes) encoder.Add(write, commands);
  encoder.End(end, commands);
  // Made after End, so that the total includes the closing wait and the size the end marker.
  std::vector<uint8_t> file = VgmHeader(encoder.samples(), commands.size());
  file.insert(file.end(), commands.begin(), commands.end());
  return file;
}

}  // namespace capture
