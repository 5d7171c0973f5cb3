// The ffmpeg program as a child process, fed raw video on one pipe and raw sound on another.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace capture {

// The absolute path of `program` as the PATH of `environment` (name=value each) finds it (the
// system's default path when PATH is unset or empty); empty when it is not there.
std::string FindOnPath(const std::string& program, const std::vector<std::string>& environment);

class FfmpegPipe {
 public:
  FfmpegPipe() = default;
  FfmpegPipe(const FfmpegPipe&) = delete;
  FfmpegPipe& operator=(const FfmpegPipe&) = delete;
  ~FfmpegPipe();

  // Starts `program` with `arguments` and `environment`; its file descriptor 3 reads the
  // video, 4 the sound. False, with `error` set, when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment, std::string& error);
  // Both block until ffmpeg has taken the bytes (the sound is taken as ffmpeg asks for it
  // meanwhile). False when ffmpeg has gone or has taken nothing for a long time.
  bool WriteVideo(const uint8_t* bytes, size_t size);
  // Queues sound bytes and hands on what ffmpeg will take now, without waiting.
  bool QueueSound(const uint8_t* bytes, size_t size);
  // Ends both streams and waits for ffmpeg: its exit code, or -1 when it did not exit by
  // itself.
  int Close();
  // Ends ffmpeg at once, when it has stopped taking what it is sent.
  void Abort();
  // The last line ffmpeg wrote to its stderr, kept from the terminal so that our one line
  // can say it; empty when it said nothing.
  std::string LastError();

 private:
  bool WriteSome(bool wait_for_video);
  bool WriteQueuedSound();

  pid_t child_ = -1;
  int video_fd_ = -1;
  int sound_fd_ = -1;
  int errors_fd_ = -1;
  std::string said_;
  const uint8_t* video_ = nullptr;
  size_t video_left_ = 0;
  std::vector<uint8_t> sound_;
  size_t sound_start_ = 0;
};

}  // namespace capture
