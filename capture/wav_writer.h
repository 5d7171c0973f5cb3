// A 16-bit PCM stereo WAV file written as it goes; the sizes in its header are set on Close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace capture {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter() { Close(); }

  // False (and a message naming the file on stderr) when the file cannot be created.
  bool Open(const std::string& path, uint32_t rate_hz);
  void Append(const int16_t* interleaved_stereo, uint32_t frames);
  void Close();

 private:
  void WriteHeader(uint32_t data_bytes);
  // For a host whose 16-bit words are not little-endian.
  void AppendSwapped(const int16_t* interleaved_stereo, uint32_t frames);

  std::FILE* file_ = nullptr;
  std::string path_;
  uint32_t rate_hz_ = 0;
  uint64_t frames_written_ = 0;
};

}  // namespace capture
