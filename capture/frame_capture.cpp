#include "capture/frame_capture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "capture/capture_directory.h"
#include "capture/text_capture.h"
#include "image/png_writer.h"
#include "pc/process.h"

namespace capture {

std::unique_ptr<FrameCapture> FrameCapture::Start(pc::MachineHooks& hooks,
                                                  const std::string& directory, bool overwrite,
                                                  bool text_screens_at_key_waits,
                                                  std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (failure || access(directory.c_str(), W_OK | X_OK) != 0) {
    const std::string reason = failure ? failure.message() : std::strerror(errno);
    error = "cannot write frames to " + directory + ": " + reason + "; choose another directory";
    return nullptr;
  }
  return std::unique_ptr<FrameCapture>(
      new FrameCapture(hooks, directory, overwrite, text_screens_at_key_waits));
}

FrameCapture::FrameCapture(pc::MachineHooks& hooks, const std::string& directory, bool overwrite,
                           bool text_screens_at_key_waits)
    : directory_(directory),
      overwrite_(overwrite),
      text_screens_at_key_waits_(text_screens_at_key_waits),
      frame_listener_(hooks.frame_completed,
                      [this](pc::Cycles, const pc::ScreenView& screen) { CaptureFrame(screen); }),
      key_wait_listener_(
          hooks.key_wait,
          [this](pc::Cycles, const pc::ScreenView& screen) { CaptureTextScreen(screen); }),
      shutdown_listener_(hooks.shutting_down,
                         [this](pc::Cycles, bool&) { RemoveEarlierCaptures(); }) {}

// A capture that cannot be written asks for the end, which the main flow carries out at its
// next safe point; nothing more is written meanwhile.
void FrameCapture::CaptureFrame(const pc::ScreenView& screen) {
  if (failed_) return;
  const std::string path = directory_ + "/" + FrameFileName(frames_written_ + 1);
  if (!image::WriteIndexedPng(path, screen.pixels.data(), pc::kScreenWidth, pc::kScreenHeight,
                              pc::WidenDacPalette(screen.dac_palette.data()).data(), true)) {
    failed_ = true;
    pc::RequestEarlyEnd(pc::kExitFailure, "vgashow: cannot write the frame " + path + ": " +
                                              std::strerror(errno) + "; the " +
                                              std::to_string(frames_written_) +
                                              " frames before it are kept");
    return;
  }
  ++frames_written_;
}

void FrameCapture::CaptureTextScreen(const pc::ScreenView& screen) {
  if (!text_screens_at_key_waits_ || failed_) return;
  const std::string path = directory_ + "/" + TextScreenFileName(text_screens_written_ + 1);
  if (!WriteTextPng(path, screen.text)) {
    failed_ = true;
    pc::RequestEarlyEnd(pc::kExitFailure, "vgashow: cannot write the text screen " + path + ": " +
                                              std::strerror(errno));
    return;
  }
  ++text_screens_written_;
}

// With --overwrite, what an earlier, longer run left beyond this run's last capture goes, so
// the directory holds one run.
void FrameCapture::RemoveEarlierCaptures() {
  if (!overwrite_) return;
  const uint32_t removed = RemoveCapturesBeyond(directory_, frames_written_, text_screens_written_);
  if (removed > 0) {
    std::fprintf(stderr, "vgashow: removed %u files of an earlier capture from %s\n", removed,
                 directory_.c_str());
  }
}

}  // namespace capture
