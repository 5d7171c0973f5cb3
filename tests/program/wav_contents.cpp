/*
 * Reduces a WAV file's bytes to whether sound data was found, its size and whether it is all
 * zeros, without looking at the sample format.
 */
#include "tests/program/wav_contents.h"

#include <algorithm>
#include <cstdint>

namespace faults {

namespace {

uint32_t Little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // The cast keeps bytes above 127 from sign-extending into the higher ones.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

// Walks the RIFF chunks to "data"; a file without one is not valid.
WavContents ParseWav(const std::string& bytes) {
  WavContents contents;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return contents;
  }
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t length = Little32(bytes, at + 4);
    if (bytes.compare(at, 4, "data") == 0) {
      // A length that overruns the file is cut to the bytes present.
      const size_t end = std::min(bytes.size(), at + 8 + size_t{length});
      contents.valid = true;
      contents.sample_bytes = end - (at + 8);
      // Empty data also counts as silent.
      contents.silent = std::all_of(bytes.begin() + at + 8, bytes.begin() + end,
                                    [](char byte) { return byte == 0; });
      return contents;
    }
    // Odd chunks carry a pad byte: length 5 advances 14.
    at += 8 + length + (length & 1);
  }
  return contents;
}

}  // namespace faults
