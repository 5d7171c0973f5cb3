// What a recorded WAV file holds, as far as the fault tests care.
#pragma once

#include <string>

namespace faults {

struct WavContents {
  bool valid = false;
  // Every sample is zero.
  bool silent = true;
  size_t sample_bytes = 0;
};

WavContents ParseWav(const std::string& bytes);

}  // namespace faults
