// --video: the run as a video file, made by the ffmpeg program from the screen at the run's
// pace and the run's sound.
#pragma once

#include <cstdint>
#include <string>

namespace capture {

// x264's constant rate factor (0 to 51; lower is closer to the picture, and larger). The
// default keeps the pictures' ordered dithering: at 23, x264's own default, the 5 x 6 blocks
// of a dithered gradient smear into a blur.
inline constexpr uint32_t kDefaultVideoCrf = 16;
inline constexpr uint32_t kMostVideoCrf = 51;

struct VideoExportSettings {
  std::string path;
  // An exact copy of every picture and the sound (FFV1 and FLAC in Matroska), or else x264 at
  // `crf`.
  bool lossless = false;
  uint32_t crf = kDefaultVideoCrf;
  // The video's frame rate: the run's frames per second of virtual time.
  uint32_t frames_per_second = 35;
  uint32_t sound_rate_hz = 48000;
  // Without the synthesiser the video's sound is silence of the run's length.
  bool sound = true;
};

// A key wait takes no virtual time in a headless run, so the video shows the screen waiting
// for the key this long, with silence, as a person would have seen it before pressing one.
inline constexpr uint32_t kKeyWaitHoldSeconds = 3;

// False, with `error` set to one line, when ffmpeg is not installed or the settings cannot
// make a video (a lossless one is made only in an .mkv); nothing is started.
bool CheckVideoExport(const VideoExportSettings& settings, std::string& error);
// Starts ffmpeg. False, with `error` set to one line, when ffmpeg is not installed or cannot
// be started, or the settings cannot make a video.
bool StartVideoExport(const VideoExportSettings& settings, std::string& error);
// The screen as it stands is what the video shows from the machine's present time on.
void ExportScreen();
// The program waits for a key on the screen as it stands: the video holds it.
void HoldScreenAtKeyWait();
// Ends the video at the machine's present time and waits for ffmpeg to finish the file.
// False, after one line on stderr, when the video could not be made. Does nothing when no
// video was started.
bool FinishVideoExport();

}  // namespace capture
