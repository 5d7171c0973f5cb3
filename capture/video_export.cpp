#include "capture/video_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "capture/video_export_frame.h"
#include "capture/video_export_pipe.h"
#include "pc/hooks.h"
#include "pc/machine_lock.h"
#include "pc/machine_time.h"
#include "pc/process.h"
#include "pc/text_renderer.h"
#include "pc/text_screen_state.h"
#include "pc/vga_state.h"
#include "pc/video.h"

namespace capture {

namespace {

// Above this ffmpeg's queue of waiting frames would be shorter than the sound's lag behind
// the screen, and the two pipes could wait on each other.
constexpr uint32_t kMostFramesPerSecond = 120;
constexpr uint32_t kSoundFrameBytes = 4;

struct HeldScreen {
  bool text = true;
  std::array<uint8_t, pc::kVideoMemoryBytes> pixels{};
  std::array<uint8_t, 256 * 3> dac{};
  pc::TextScreenState text_screen{};
};

struct VideoExport {
  bool active = false;
  bool failed = false;
  VideoExportSettings settings;
  FfmpegPipe ffmpeg;
  // Virtual time the video has shown beyond the machine's: the holds at key waits.
  pc::Cycles held_cycles = 0;
  uint64_t next_frame = 0;
  HeldScreen screen;
  std::vector<uint8_t> frame;
  size_t frame_bytes = 0;
  bool frame_current = false;
  uint64_t frame_blink_phase = 0;
  uint64_t sound_frames_sent = 0;
  std::vector<std::function<void()>> forget_listeners;
};

VideoExport video;

pc::Cycles FrameStart(uint64_t frame) {
  return frame * pc::kTimerInputHz / video.settings.frames_per_second;
}

uint64_t SoundFramesBy(pc::Cycles video_time) {
  return video_time * video.settings.sound_rate_hz / pc::kTimerInputHz;
}

void TakeSound(const int16_t* interleaved_stereo, uint32_t frames) {
  if (video.failed) return;
  video.sound_frames_sent += frames;
  if (!video.ffmpeg.QueueSound(reinterpret_cast<const uint8_t*>(interleaved_stereo),
                               size_t{frames} * kSoundFrameBytes)) {
    video.failed = true;
  }
}

void QueueSilenceUntil(uint64_t sound_frames) {
  static const std::array<int16_t, 2 * 1024> kSilence{};
  while (video.sound_frames_sent < sound_frames && !video.failed) {
    const auto frames = static_cast<uint32_t>(
        std::min<uint64_t>(sound_frames - video.sound_frames_sent, kSilence.size() / 2));
    TakeSound(kSilence.data(), frames);
  }
}

void RenderFrame(uint64_t number) {
  if (!video.screen.text) {
    if (!video.frame_current) {
      video.frame_bytes = MakeGraphicsVideoFrame(video.screen.pixels.data(),
                                                 video.screen.dac.data(), video.frame.data());
    }
    video.frame_current = true;
    return;
  }
  const uint64_t refresh = FrameStart(number) * pc::kTextRefreshHz / pc::kTimerInputHz;
  const uint64_t phase = refresh / pc::kRefreshesPerBlinkPhase;
  if (video.frame_current && phase == video.frame_blink_phase) return;
  video.frame_bytes = MakeTextVideoFrame(video.screen.text_screen, static_cast<uint32_t>(refresh),
                                         video.frame.data());
  video.frame_current = true;
  video.frame_blink_phase = phase;
}

void SendFrame() {
  RenderFrame(video.next_frame++);
  if (!video.ffmpeg.WriteVideo(video.frame.data(), video.frame_bytes)) video.failed = true;
}

// Each frame shows the screen as it stands at the frame's end, so that a frame completed
// anywhere within its time is the one shown.
void SendFramesEndingBy(pc::Cycles video_time) {
  while (!video.failed && FrameStart(video.next_frame + 1) <= video_time) SendFrame();
}

void TakeScreen() {
  HeldScreen& screen = video.screen;
  screen.text = pc::CurrentVideoMode() != pc::kGraphicsMode;
  if (screen.text) {
    screen.text_screen = pc::CurrentTextScreen();
  } else {
    std::memcpy(screen.pixels.data(), pc::VideoMemory(), screen.pixels.size());
    std::memcpy(screen.dac.data(), pc::DacPalette(), screen.dac.size());
  }
  video.frame_current = false;
}

pc::Cycles VideoNow() {
  return pc::MachineNow() + video.held_cycles;
}

void CatchUpSilentSound() {
  if (!video.settings.sound) QueueSilenceUntil(SoundFramesBy(VideoNow()));
}

template <typename HookType, typename Listener>
void ListenWhileRecording(HookType& hook, Listener listener) {
  const pc::ListenerId id = hook.Listen(std::move(listener));
  video.forget_listeners.push_back([&hook, id] { hook.Forget(id); });
}

void ListenToMachine() {
  pc::MachineLock lock;
  pc::MachineHooks& hooks = pc::Hooks();
  ListenWhileRecording(hooks.frame_completed, ExportScreen);
  ListenWhileRecording(hooks.screen_changed, ExportScreen);
  ListenWhileRecording(hooks.key_wait, HoldScreenAtKeyWait);
  if (video.settings.sound) ListenWhileRecording(hooks.sound_rendered, TakeSound);
  ListenWhileRecording(hooks.shutting_down, [](bool& finished) {
    if (!FinishVideoExport()) finished = false;
  });
}

void StopListening() {
  pc::MachineLock lock;
  for (const auto& forget : video.forget_listeners) forget();
  video.forget_listeners.clear();
}

// A video ffmpeg never got to write anything into is not left behind as an empty file.
void RemoveIfEmpty() {
  struct stat status {};
  if (stat(video.settings.path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_size == 0) {
    unlink(video.settings.path.c_str());
  }
}

void EndIfFfmpegFailed() {
  if (!video.failed) return;
  video.active = false;
  StopListening();
  video.ffmpeg.Abort();
  RemoveIfEmpty();
  pc::EndProgramEarly(pc::kExitFailure, "vgashow: ffmpeg stopped taking the video for " +
                                            video.settings.path + "; the video is incomplete");
}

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
  if (settings.lossless && !settings.path.ends_with(".mkv")) {
    error = "--video-quality lossless makes a Matroska video; name it FILE.mkv";
    return false;
  }
  if (FindOnPath("ffmpeg").empty()) {
    error = "cannot make the video " + settings.path +
            ": the ffmpeg program is not installed (apt-get install ffmpeg)";
    return false;
  }
  return true;
}

bool StartVideoExport(const VideoExportSettings& settings, std::string& error) {
  if (!CheckVideoExport(settings, error)) return false;
  const std::string ffmpeg = FindOnPath("ffmpeg");
  const std::vector<std::string> arguments = FfmpegArguments(settings);
  std::string why;
  if (!video.ffmpeg.Start(ffmpeg, arguments, why)) {
    error = "cannot start " + ffmpeg + " for the video " + settings.path + ": " + why;
    return false;
  }
  video.settings = settings;
  video.active = true;
  video.failed = false;
  video.held_cycles = 0;
  video.next_frame = 0;
  video.sound_frames_sent = 0;
  video.frame.assign(kLargestVideoFrameBytes, 0);
  TakeScreen();
  ListenToMachine();
  return true;
}

void ExportScreen() {
  if (!video.active) return;
  CatchUpSilentSound();
  SendFramesEndingBy(VideoNow());
  EndIfFfmpegFailed();
  TakeScreen();
}

void HoldScreenAtKeyWait() {
  if (!video.active) return;
  ExportScreen();
  const uint64_t held_sound_before = SoundFramesBy(video.held_cycles);
  video.held_cycles += pc::Cycles{kKeyWaitHoldSeconds} * pc::kTimerInputHz;
  // The silence goes in first: ffmpeg reads the sound and the pictures in step.
  QueueSilenceUntil(video.sound_frames_sent + SoundFramesBy(video.held_cycles) - held_sound_before);
  SendFramesEndingBy(VideoNow());
  EndIfFfmpegFailed();
}

bool FinishVideoExport() {
  if (!video.active) return true;
  video.active = false;
  StopListening();
  const pc::Cycles end = VideoNow();
  QueueSilenceUntil(SoundFramesBy(end));
  SendFramesEndingBy(end);
  if (!video.failed && FrameStart(video.next_frame) < end) SendFrame();
  if (video.failed) {
    video.ffmpeg.Abort();
    RemoveIfEmpty();
    std::fprintf(stderr, "vgashow: ffmpeg stopped taking the video for %s; it is incomplete\n",
                 video.settings.path.c_str());
    return false;
  }
  const int status = video.ffmpeg.Close();
  if (status != 0) {
    RemoveIfEmpty();
    std::fprintf(stderr, "vgashow: ffmpeg could not make the video %s (exit code %d)\n",
                 video.settings.path.c_str(), status);
    return false;
  }
  return true;
}

}  // namespace capture
