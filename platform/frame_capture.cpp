/*
 * Writes the video memory and DAC palette as numbered PNG files while a capture directory is set.
 * The directory string is also the on/off switch: starting fills it, stopping empties it, and
 * capturing returns at once while it is empty. A failed write ends the program.
 */
#include "platform/frame_capture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/png_writer.h"
#include "platform/program.h"
#include "platform/vga_state.h"
#include "platform/video.h"

namespace platform {

namespace {

std::string capture_directory;
uint32_t frames_written = 0;

std::string FramePath(uint32_t number) {
  char name[16];
  // Frame 1 becomes 000001.png. Even a ten-digit number fits: 10 digits, 4 for the extension and
  // the terminator make 15 of the 16 bytes.
  std::snprintf(name, sizeof name, "%06u.png", number);
  return capture_directory + "/" + name;
}

}  // namespace

bool StartFrameCapture(const std::string& directory, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  // A directory that already exists is no failure above, so write permission is checked
  // separately.
  if (failure || access(directory.c_str(), W_OK | X_OK) != 0) {
    const std::string reason = failure ? failure.message() : std::strerror(errno);
    error = "cannot write frames to " + directory + ": " + reason + "; choose another directory";
    return false;
  }
  capture_directory = directory;
  frames_written = 0;
  return true;
}

void StopFrameCapture() {
  capture_directory.clear();
  frames_written = 0;
}

void CaptureFrame() {
  if (capture_directory.empty()) return;
  const std::string path = FramePath(++frames_written);
  if (!WriteIndexedPng(path, VideoMemory(), kScreenWidth, kScreenHeight, DacPalette(), true)) {
    EndProgramEarly(kExitFailure, "vgashow: cannot write the frame " + path + ": " +
                                      std::strerror(errno) + "; check the space on its disk");
  }
}

const std::string& FrameCaptureDirectory() {
  return capture_directory;
}

}  // namespace platform
