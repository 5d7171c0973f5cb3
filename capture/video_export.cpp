#include "capture/video_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "capture/video_export_frame.h"
#include "pc/services/process.h"
#include "pc/text_renderer.h"

namespace capture {

namespace {

// Above this ffmpeg's queue of waiting frames would be shorter than the sound's lag behind
// the screen, and the two pipes could wait on each other.
constexpr uint32_t kMostFramesPerSecond = 120;
constexpr uint32_t kSoundFrameBytes = 4;

// The screens come at their own sizes, each frame's size in its own header, and ffmpeg enlarges
// them with sharp pixels: 5 x 6 for mode 13h, and each text-mode pixel to the video pixels whose
// centres it holds.
std::string EnlargeFilter() {
  return "scale=" + std::to_string(kVideoWidth) + ":" + std::to_string(kVideoHeight) +
         ":flags=neighbor";
}

// swscale turns the RGB into BT.601 YUV in the limited range; the tags say so, and that the RGB
// is a PC's, for an sRGB monitor, so that no player guesses BT.709 from the picture's size.
void AddLossyVideo(std::vector<std::string>& arguments, uint32_t crf) {
  const std::string filters = EnlargeFilter() +
                              ",format=rgb24,scale=out_color_matrix=bt601:out_range=tv,"
                              "format=yuv420p";
  arguments.insert(arguments.end(), {"-vf", filters, "-c:v", "libx264", "-crf", std::to_string(crf),
                                     "-colorspace", "bt470bg", "-color_primaries", "bt709",
                                     "-color_trc", "iec61966-2-1", "-color_range", "tv"});
}

// FFV1 keeps the RGB itself, and FLAC the samples, bit for bit.
void AddLosslessVideo(std::vector<std::string>& arguments) {
  arguments.insert(arguments.end(),
                   {"-vf", EnlargeFilter(), "-c:v", "ffv1", "-pix_fmt", "bgr0", "-colorspace",
                    "rgb", "-color_primaries", "bt709", "-color_trc", "iec61966-2-1",
                    "-color_range", "pc", "-c:a", "flac"});
}

enum class Container { kUnknown, kMp4, kMatroska };

// The containers that take H.264 with its sound and still play when cut short: MP4 and
// QuickTime written in fragments, Matroska as it comes.
Container ContainerOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
    return Container::kUnknown;
  }
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "mp4" || extension == "m4v" || extension == "mov") return Container::kMp4;
  if (extension == "mkv") return Container::kMatroska;
  return Container::kUnknown;
}

// A fragment a second, each with its own index, in place of one index written at the end.
constexpr const char* kFragmentMicroseconds = "1000000";

std::vector<std::string> FfmpegArguments(const VideoExportSettings& settings) {
  const std::string frame_rate = std::to_string(settings.frames_per_second);
  const std::string sound_rate = std::to_string(settings.sound_rate_hz);
  std::vector<std::string> arguments;
  const auto add = [&arguments](std::initializer_list<std::string> words) {
    arguments.insert(arguments.end(), words);
  };
  add({"-hide_banner", "-nostdin", "-loglevel", "error", "-y"});
  add({"-f", "image2pipe", "-c:v", "ppm", "-framerate", frame_rate, "-thread_queue_size", "64",
       "-i", "pipe:3"});
  add({"-f", "s16le", "-ar", sound_rate, "-ac", "2", "-thread_queue_size", "64", "-i", "pipe:4"});
  // Output options stand before the output file. bitexact: no random container identifiers,
  // so that the same run makes the same file.
  add({"-map", "0:v", "-map", "1:a", "-fflags", "+bitexact"});
  if (settings.lossless) {
    AddLosslessVideo(arguments);
  } else {
    AddLossyVideo(arguments, settings.crf);
  }
  if (ContainerOf(settings.path) == Container::kMp4) {
    add({"-movflags", "+empty_moov+default_base_moof", "-frag_duration", kFragmentMicroseconds});
  }
  // file: keeps a name that starts with '-' or names a protocol (pipe:1) a file name.
  add({"file:" + settings.path});
  return arguments;
}

}  // namespace

bool CheckVideoExport(const VideoExportSettings& settings, std::string& error) {
  if (settings.frames_per_second == 0 || settings.frames_per_second > kMostFramesPerSecond) {
    error = "--video needs --fps from 1 to " + std::to_string(kMostFramesPerSecond);
    return false;
  }
  if (ContainerOf(settings.path) == Container::kUnknown) {
    error = "--video " + settings.path +
            ": name it FILE.mp4, FILE.mov, FILE.m4v or FILE.mkv, the containers it writes";
    return false;
  }
  if (settings.lossless && ContainerOf(settings.path) != Container::kMatroska) {
    error = "--video-quality lossless makes a Matroska video; name it FILE.mkv";
    return false;
  }
  if (FindOnPath("ffmpeg", settings.environment).empty()) {
    error = "cannot make the video " + settings.path +
            ": the ffmpeg program is not installed (apt-get install ffmpeg)";
    return false;
  }
  return true;
}

pc::Cycles VideoExport::FrameStart(uint64_t frame) const {
  return frame * pc::kTimerInputHz / settings_.frames_per_second;
}

uint64_t VideoExport::SoundFramesBy(pc::Cycles video_time) const {
  return video_time * settings_.sound_rate_hz / pc::kTimerInputHz;
}

void VideoExport::TakeSound(const int16_t* interleaved_stereo, uint32_t frames) {
  if (failed_) return;
  sound_frames_sent_ += frames;
  if (!ffmpeg_.QueueSound(reinterpret_cast<const uint8_t*>(interleaved_stereo),
                          size_t{frames} * kSoundFrameBytes)) {
    failed_ = true;
  }
}

void VideoExport::QueueSilenceUntil(uint64_t sound_frames) {
  static const std::array<int16_t, 2 * 1024> kSilence{};
  while (sound_frames_sent_ < sound_frames && !failed_) {
    const auto frames = static_cast<uint32_t>(
        std::min<uint64_t>(sound_frames - sound_frames_sent_, kSilence.size() / 2));
    TakeSound(kSilence.data(), frames);
  }
}

void VideoExport::RenderFrame(uint64_t number) {
  if (!screen_.text) {
    if (!frame_current_) {
      frame_bytes_ =
          MakeGraphicsVideoFrame(screen_.pixels.data(), screen_.dac.data(), frame_.data());
    }
    frame_current_ = true;
    return;
  }
  const uint64_t refresh = FrameStart(number) * pc::kTextRefreshHz / pc::kTimerInputHz;
  const uint64_t phase = refresh / pc::kRefreshesPerBlinkPhase;
  if (frame_current_ && phase == frame_blink_phase_) return;
  frame_bytes_ =
      MakeTextVideoFrame(screen_.text_screen, static_cast<uint32_t>(refresh), frame_.data());
  frame_current_ = true;
  frame_blink_phase_ = phase;
}

void VideoExport::SendFrame() {
  RenderFrame(next_frame_++);
  if (!ffmpeg_.WriteVideo(frame_.data(), frame_bytes_)) failed_ = true;
}

// Each frame shows the screen as it stands at the frame's end, so that a frame completed
// anywhere within its time is the one shown.
void VideoExport::SendFramesEndingBy(pc::Cycles video_time) {
  while (!failed_ && FrameStart(next_frame_ + 1) <= video_time) SendFrame();
}

void VideoExport::TakeScreen(const pc::ScreenView& screen) {
  HeldScreen& held = screen_;
  held.text = !screen.graphics();
  if (held.text) {
    held.text_screen = screen.text;
  } else {
    std::memcpy(held.pixels.data(), screen.pixels.data(), held.pixels.size());
    std::memcpy(held.dac.data(), screen.dac_palette.data(), held.dac.size());
  }
  frame_current_ = false;
}

void VideoExport::CatchUpSilentSound(pc::Cycles video_now) {
  if (!settings_.sound) QueueSilenceUntil(SoundFramesBy(video_now));
}

// A video ffmpeg never got to write anything into is not left behind as an empty file.
void VideoExport::RemoveIfEmpty() const {
  struct stat status {};
  if (stat(settings_.path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_size == 0) {
    unlink(settings_.path.c_str());
  }
}

// ffmpeg's last word, for our line.
std::string VideoExport::FfmpegSaid() {
  const std::string said = ffmpeg_.LastError();
  return said.empty() ? std::string{} : " (ffmpeg: " + said + ")";
}

// The run ends at its next safe point, not inside the hook that found the failure.
void VideoExport::EndIfFfmpegFailed() {
  if (!failed_ || !active_) return;
  active_ = false;
  ffmpeg_.Abort();
  RemoveIfEmpty();
  pc::RequestEarlyEnd(pc::kExitFailure, "vgashow: ffmpeg stopped taking the video for " +
                                            settings_.path + FfmpegSaid() +
                                            "; the video is incomplete");
}

std::unique_ptr<VideoExport> VideoExport::Start(pc::MachineHooks& hooks,
                                                const VideoExportSettings& settings,
                                                std::string& error) {
  if (!CheckVideoExport(settings, error)) return nullptr;
  std::unique_ptr<VideoExport> video(new VideoExport(settings));
  const std::string ffmpeg = FindOnPath("ffmpeg", settings.environment);
  std::string why;
  if (!video->ffmpeg_.Start(ffmpeg, FfmpegArguments(settings), settings.environment, why)) {
    error = "cannot start " + ffmpeg + " for the video " + settings.path + ": " + why;
    return nullptr;
  }
  video->Listen(hooks);
  return video;
}

VideoExport::VideoExport(const VideoExportSettings& settings)
    : settings_(settings), frame_(kLargestVideoFrameBytes, 0) {}

void VideoExport::Listen(pc::MachineHooks& hooks) {
  const auto export_screen = [this](pc::Cycles at, const pc::ScreenView& screen) {
    ExportScreen(at, screen);
  };
  frame_listener_.emplace(hooks.frame_completed, export_screen);
  screen_listener_.emplace(hooks.screen_changed, export_screen);
  key_wait_listener_.emplace(hooks.key_wait, [this](pc::Cycles at, const pc::ScreenView& screen) {
    HoldScreenAtKeyWait(at, screen);
  });
  if (settings_.sound) {
    sound_listener_.emplace(hooks.sound_rendered,
                            [this](const int16_t* interleaved_stereo, uint32_t frames, uint32_t) {
                              if (active_) TakeSound(interleaved_stereo, frames);
                            });
  }
  shutdown_listener_.emplace(hooks.shutting_down, [this](pc::Cycles end, bool& finished) {
    if (!Finish(end)) finished = false;
  });
}

void VideoExport::ExportScreen(pc::Cycles at, const pc::ScreenView& screen) {
  if (!active_) return;
  CatchUpSilentSound(at + held_cycles_);
  SendFramesEndingBy(at + held_cycles_);
  EndIfFfmpegFailed();
  TakeScreen(screen);
}

void VideoExport::HoldScreenAtKeyWait(pc::Cycles at, const pc::ScreenView& screen) {
  if (!active_) return;
  ExportScreen(at, screen);
  const uint64_t held_sound_before = SoundFramesBy(held_cycles_);
  held_cycles_ += pc::Cycles{kKeyWaitHoldSeconds} * pc::kTimerInputHz;
  // The silence goes in first: ffmpeg reads the sound and the pictures in step.
  QueueSilenceUntil(sound_frames_sent_ + SoundFramesBy(held_cycles_) - held_sound_before);
  SendFramesEndingBy(at + held_cycles_);
  EndIfFfmpegFailed();
}

bool VideoExport::Finish(pc::Cycles machine_end) {
  if (!active_) return true;
  active_ = false;
  const pc::Cycles end = machine_end + held_cycles_;
  QueueSilenceUntil(SoundFramesBy(end));
  SendFramesEndingBy(end);
  if (!failed_ && FrameStart(next_frame_) < end) SendFrame();
  if (failed_) {
    ffmpeg_.Abort();
    RemoveIfEmpty();
    std::fprintf(stderr, "vgashow: ffmpeg stopped taking the video for %s%s; it is incomplete\n",
                 settings_.path.c_str(), FfmpegSaid().c_str());
    return false;
  }
  const int status = ffmpeg_.Close();
  if (status != 0) {
    RemoveIfEmpty();
    const std::string said = ffmpeg_.LastError();
    const std::string line = "vgashow: ffmpeg could not make the video " + settings_.path +
                             " (exit code " + std::to_string(status) +
                             (said.empty() ? "" : ": " + said) + ")";
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
  }
  return true;
}

}  // namespace capture
