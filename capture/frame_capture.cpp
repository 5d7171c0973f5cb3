#include "capture/frame_capture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "capture/png_writer.h"
#include "pc/hooks.h"
#include "pc/machine_lock.h"
#include "pc/process.h"
#include "pc/vga_state.h"
#include "pc/video.h"

namespace capture {

namespace {

std::string capture_directory;
uint32_t frames_written = 0;
pc::ListenerId listener = 0;

std::string FramePath(uint32_t number) {
  char name[16];
  std::snprintf(name, sizeof name, "%06u.png", number);
  return capture_directory + "/" + name;
}

void CaptureFrame() {
  if (capture_directory.empty()) return;
  const std::string path = FramePath(++frames_written);
  if (!WriteIndexedPng(path, pc::VideoMemory(), pc::kScreenWidth, pc::kScreenHeight,
                       pc::DacPalette(), true)) {
    pc::EndProgramEarly(pc::kExitFailure, "vgashow: cannot write the frame " + path + ": " +
                                              std::strerror(errno) +
                                              "; check the space on its disk");
  }
}

}  // namespace

bool StartFrameCapture(const std::string& directory, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (failure || access(directory.c_str(), W_OK | X_OK) != 0) {
    const std::string reason = failure ? failure.message() : std::strerror(errno);
    error = "cannot write frames to " + directory + ": " + reason + "; choose another directory";
    return false;
  }
  StopFrameCapture();
  capture_directory = directory;
  pc::MachineLock lock;
  listener = pc::Hooks().frame_completed.Listen(CaptureFrame);
  return true;
}

void StopFrameCapture() {
  pc::MachineLock lock;
  pc::Hooks().frame_completed.Forget(listener);
  listener = 0;
  capture_directory.clear();
  frames_written = 0;
}

}  // namespace capture
