// Video Game Music 1.51 (.vgm) for one YM3812: register commands with waits between them in
// samples of 44100 Hz.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "capture/opl_log_writes.h"

namespace capture {

inline constexpr uint32_t kVgmSampleRateHz = 44100;

// A whole .vgm file of `writes` (in time order) lasting until machine cycle `end`.
std::vector<uint8_t> EncodeVgm(std::span<const TimedOplWrite> writes, pc::Cycles end);

}  // namespace capture
