// A 16-bit PCM stereo WAV file written as it goes. Its header is brought up to date at least
// once a second of sound, so the file plays up to about then whenever the run is cut off; a
// pipe or a device gets a stream WAV, whose header claims the largest length.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "image/output_file.h"

namespace capture {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter() { Close(); }

  // False, with Failure() set, when the file cannot be created.
  bool Open(const std::string& path, uint32_t rate_hz);
  // False, with Failure() set, when the file did not take the sound; what it took before stays
  // a valid WAV of that length once closed.
  bool Append(const int16_t* interleaved_stereo, uint32_t frames);
  // Stores what is buffered and the header. False, with Failure() set, when it could not; the
  // file is removed when it holds no sound.
  bool Close();

  bool is_open() const { return file_.is_open(); }
  const std::string& path() const { return file_.path(); }
  // A file, not a pipe or a device.
  bool seekable() const { return file_.seekable(); }
  const std::string& Failure() const { return file_.Failure(); }
  // The sound the file holds, in seconds.
  double SecondsStored() const;

 private:
  bool Flush();
  bool UpdateHeader();

  image::OutputFile file_;
  uint32_t rate_hz_ = 0;
  uint64_t frames_stored_ = 0;
  uint64_t frames_at_header_ = 0;
  std::array<uint8_t, 1 << 16> buffer_{};
  size_t buffered_ = 0;
  // Some sound did not reach the file; Close reports it even when the rest is stored.
  bool lost_sound_ = false;
};

}  // namespace capture
