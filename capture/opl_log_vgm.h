// Video Game Music 1.51 (.vgm) for one YM3812: register commands with waits between them in
// samples of 44100 Hz, made as the writes come so that a log can be written as it grows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "capture/opl_log_writes.h"

namespace capture {

inline constexpr uint32_t kVgmSampleRateHz = 44100;
// The commands start after the 1.51 header.
inline constexpr size_t kVgmHeaderBytes = 0x80;

class VgmEncoder {
 public:
  // Appends to `commands` the wait up to `write` (in time order) and the write.
  void Add(const TimedOplWrite& write, std::vector<uint8_t>& commands);
  // Appends the wait up to machine cycle `end` (none when it is before the last write) and
  // the end of the data.
  void End(pc::Cycles end, std::vector<uint8_t>& commands);
  // The samples the commands so far last.
  uint64_t samples() const { return now_; }

 private:
  uint64_t now_ = 0;
};

// The header of a file whose commands take `command_bytes` and last `total_samples`.
std::vector<uint8_t> VgmHeader(uint64_t total_samples, size_t command_bytes);
// A whole .vgm file of `writes` (in time order) lasting until machine cycle `end`.
std::vector<uint8_t> EncodeVgm(std::span<const TimedOplWrite> writes, pc::Cycles end);

}  // namespace capture
