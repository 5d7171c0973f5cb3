// --video: the run as a video file, made by the ffmpeg program from the screen at the run's
// pace and the run's sound.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/video_export_pipe.h"
#include "pc/hooks.h"
#include "pc/run_defaults.h"

namespace capture {

// The most of x264's constant rate factor (its default: pc/run_defaults.h).
inline constexpr uint32_t kMostVideoCrf = 51;

struct VideoExportSettings {
  std::string path;
  // An exact copy of every picture and the sound (FFV1 and FLAC in Matroska), or else x264 at
  // `crf`.
  bool lossless = false;
  uint32_t crf = pc::kDefaultVideoCrf;
  // The video's frame rate: the run's frames per second of virtual time.
  uint32_t frames_per_second = pc::kDefaultFramesPerSecond;
  uint32_t sound_rate_hz = pc::kDefaultSoundRateHz;
  // Without the synthesiser the video's sound is silence of the run's length.
  bool sound = true;
  // ffmpeg's environment, name=value each: the program is looked for on its PATH.
  std::vector<std::string> environment;
};

// A key wait takes no virtual time in a headless run, so the video shows the screen waiting
// for the key this long, with silence, as a person would have seen it before pressing one.
inline constexpr uint32_t kKeyWaitHoldSeconds = 3;

// False, with `error` set to one line, when ffmpeg is not installed or the settings cannot
// make a video (a lossless one is made only in an .mkv); nothing is started.
bool CheckVideoExport(const VideoExportSettings& settings, std::string& error);
class VideoExport {
 public:
  // Starts ffmpeg, the video showing the power-on screen until the screen changes. Null, with
  // `error` set to one line, when ffmpeg is not installed or cannot be started, or the settings
  // cannot make a video.
  static std::unique_ptr<VideoExport> Start(pc::MachineHooks& hooks,
                                            const VideoExportSettings& settings,
                                            std::string& error);

 private:
  struct HeldScreen {
    bool text = true;
    std::array<uint8_t, pc::kVideoMemoryBytes> pixels{};
    std::array<uint8_t, pc::kDacBytes> dac{};
    pc::TextScreenState text_screen{};
  };

  explicit VideoExport(const VideoExportSettings& settings);
  void Listen(pc::MachineHooks& hooks);
  // The screen as it stands is what the video shows from machine time `at` on.
  void ExportScreen(pc::Cycles at, const pc::ScreenView& screen);
  // The program waits for a key on the screen as it stands: the video holds it.
  void HoldScreenAtKeyWait(pc::Cycles at, const pc::ScreenView& screen);
  // Ends the video at machine time `end` and waits for ffmpeg to finish the file. False, after
  // one line on stderr, when the video could not be made.
  bool Finish(pc::Cycles end);
  pc::Cycles FrameStart(uint64_t frame) const;
  uint64_t SoundFramesBy(pc::Cycles video_time) const;
  void TakeSound(const int16_t* interleaved_stereo, uint32_t frames);
  void QueueSilenceUntil(uint64_t sound_frames);
  void RenderFrame(uint64_t number);
  void SendFrame();
  void SendFramesEndingBy(pc::Cycles video_time);
  void TakeScreen(const pc::ScreenView& screen);
  void CatchUpSilentSound(pc::Cycles video_now);
  void RemoveIfEmpty() const;
  void EndIfFfmpegFailed();
  std::string FfmpegSaid();

  bool active_ = true;
  bool failed_ = false;
  VideoExportSettings settings_;
  FfmpegPipe ffmpeg_;
  // Virtual time the video has shown beyond the machine's: the holds at key waits.
  pc::Cycles held_cycles_ = 0;
  uint64_t next_frame_ = 0;
  HeldScreen screen_;
  std::vector<uint8_t> frame_;
  size_t frame_bytes_ = 0;
  bool frame_current_ = false;
  uint64_t frame_blink_phase_ = 0;
  uint64_t sound_frames_sent_ = 0;
  std::optional<pc::ScopedListener<pc::ScreenHook>> frame_listener_;
  std::optional<pc::ScopedListener<pc::ScreenHook>> screen_listener_;
  std::optional<pc::ScopedListener<pc::ScreenHook>> key_wait_listener_;
  std::optional<pc::ScopedListener<decltype(pc::MachineHooks::sound_rendered)>> sound_listener_;
  std::optional<pc::ScopedListener<decltype(pc::MachineHooks::shutting_down)>> shutdown_listener_;
};

}  // namespace capture
