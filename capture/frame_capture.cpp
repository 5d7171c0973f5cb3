#include "capture/frame_capture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "capture/capture_directory.h"
#include "capture/png_writer.h"
#include "capture/text_capture.h"
#include "pc/hooks.h"
#include "pc/machine_lock.h"
#include "pc/process.h"
#include "pc/vga_state.h"
#include "pc/video.h"

namespace capture {

namespace {

std::string capture_directory;
uint32_t frames_written = 0;
bool removing_earlier_captures = false;
pc::ListenerId frame_listener = 0;
pc::ListenerId shutdown_listener = 0;

void CaptureFrame() {
  if (capture_directory.empty()) return;
  const std::string path = capture_directory + "/" + FrameFileName(frames_written + 1);
  if (!WriteIndexedPng(path, pc::VideoMemory(), pc::kScreenWidth, pc::kScreenHeight,
                       pc::DacPalette(), true)) {
    pc::EndProgramEarly(pc::kExitFailure, "vgashow: cannot write the frame " + path + ": " +
                                              std::strerror(errno) + "; the " +
                                              std::to_string(frames_written) +
                                              " frames before it are kept");
  }
  ++frames_written;
}

// With --overwrite, what an earlier, longer run left beyond this run's last capture goes, so
// the directory holds one run.
void RemoveEarlierCaptures(bool&) {
  if (!removing_earlier_captures) return;
  const uint32_t removed =
      RemoveCapturesBeyond(capture_directory, frames_written, TextScreensCaptured());
  if (removed > 0) {
    std::fprintf(stderr, "vgashow: removed %u files of an earlier capture from %s\n", removed,
                 capture_directory.c_str());
  }
}

}  // namespace

bool StartFrameCapture(const std::string& directory, bool overwrite, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (failure || access(directory.c_str(), W_OK | X_OK) != 0) {
    const std::string reason = failure ? failure.message() : std::strerror(errno);
    error = "cannot write frames to " + directory + ": " + reason + "; choose another directory";
    return false;
  }
  StopFrameCapture();
  capture_directory = directory;
  removing_earlier_captures = overwrite;
  pc::MachineLock lock;
  frame_listener = pc::Hooks().frame_completed.Listen(CaptureFrame);
  shutdown_listener = pc::Hooks().shutting_down.Listen(RemoveEarlierCaptures);
  return true;
}

void StopFrameCapture() {
  pc::MachineLock lock;
  pc::Hooks().frame_completed.Forget(frame_listener);
  pc::Hooks().shutting_down.Forget(shutdown_listener);
  frame_listener = 0;
  shutdown_listener = 0;
  capture_directory.clear();
  frames_written = 0;
}

}  // namespace capture
