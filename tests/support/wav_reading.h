// 16-bit PCM read back from a RIFF WAV file, to check what the program recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct WavSound {
  // A RIFF WAVE file with a "data" chunk; a data chunk cut short keeps what is there.
  bool valid = false;
  uint32_t rate_hz = 0;
  uint16_t channels = 0;
  std::vector<int16_t> samples;

  double Seconds() const;
  bool Silent() const;
};

WavSound ParseWav(const std::string& bytes);
WavSound ReadWav(const std::string& path);

}  // namespace support
