/*
 * Turns WAV bytes into samples: ParseWav checks the 12-byte header, then steps from chunk to chunk
 * until "data". A result that is not valid holds no samples, though its format may be set.
 */
#include "tests/support/wav_reading.h"

#include <algorithm>

#include "tests/support/file_contents.h"

namespace support {

namespace {

uint32_t Little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  // Goes from the last byte down: bytes 34 12 give 0x12, then 0x1234.
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

void ReadSamples(const std::string& bytes, size_t at, size_t size, WavSound& sound) {
  // The chunk may claim more bytes than the file has. ParseWav has checked that at is within
  // bytes, so the subtraction cannot wrap.
  size = std::min(size, bytes.size() - at);
  sound.samples.resize(size / 2);
  for (size_t i = 0; i < sound.samples.size(); ++i) {
    sound.samples[i] = static_cast<int16_t>(Little(bytes, at + 2 * i, 2));
  }
}

}  // namespace

double WavSound::Seconds() const {
  // samples counts all channels together: 96000 at 48000 Hz in stereo last one second.
  return channels && rate_hz ? static_cast<double>(samples.size()) / channels / rate_hz : 0;
}

bool WavSound::Silent() const {
  return std::all_of(samples.begin(), samples.end(), [](int16_t sample) { return sample == 0; });
}

// Walks the RIFF chunks to "data", taking the format from "fmt " on the way.
WavSound ParseWav(const std::string& bytes) {
  WavSound sound;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return sound;
  }
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = Little(bytes, at + 4, 4);
    at += 8;
    if (id == "fmt " && at + 8 <= bytes.size()) {
      sound.channels = static_cast<uint16_t>(Little(bytes, at + 2, 2));
      sound.rate_hz = Little(bytes, at + 4, 4);
    } else if (id == "data") {
      sound.valid = true;
      ReadSamples(bytes, at, size, sound);
      break;
    }
    // Chunks are padded to an even length, so a size of 5 moves on by 6.
    at += size + (size & 1);
  }
  return sound;
}

WavSound ReadWav(const std::string& path) {
  return ParseWav(ReadWholeFile(path));
}

}  // namespace support
