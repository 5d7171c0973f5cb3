#include "capture/frame_digests.h"

#include <cstdio>

#include "capture/output_file.h"
#include "capture/recording_failure.h"
#include "capture/sha256.h"
#include "pc/hooks.h"
#include "pc/machine_lock.h"
#include "pc/process.h"
#include "pc/vga_state.h"
#include "pc/video.h"

namespace capture {

namespace {

constexpr size_t kPaletteBytes = 256 * 3;

struct FrameDigests {
  OutputFile file;
  uint32_t frames = 0;
};

FrameDigests digests;

std::string FailureLine() {
  return "cannot write the frame digests " + digests.file.path() + ": " + digests.file.Failure() +
         "; the lines of the " + std::to_string(digests.frames - 1) + " frames before are kept";
}

void WriteFrameDigest() {
  if (!digests.file.is_open()) return;
  const std::string line = FrameDigestLine(++digests.frames) + "\n";
  if (digests.file.Write(line.data(), line.size())) return;
  const std::string failure = FailureLine();
  digests.file.Close();
  EndRunForFailedRecording(failure);
}

bool FinishFrameDigests() {
  if (!digests.file.is_open()) return true;
  if (digests.file.Close()) return true;
  EndRunForFailedRecording(FailureLine());
  return false;
}

}  // namespace

std::string FrameDigestLine(uint32_t number) {
  Sha256 hash;
  hash.Add(pc::VideoMemory(), pc::kVideoMemoryBytes);
  hash.Add(pc::DacPalette(), kPaletteBytes);
  return std::to_string(number) + " " + HexDigest(hash.Finish());
}

bool StartFrameDigests(const std::string& path, std::string& error) {
  if (!digests.file.Create(path)) {
    error = "cannot create the frame digests " + path + ": " + digests.file.Failure();
    return false;
  }
  digests.frames = 0;
  pc::MachineLock lock;
  pc::Hooks().frame_completed.Listen(WriteFrameDigest);
  pc::Hooks().shutting_down.Listen([](bool& finished) {
    if (!FinishFrameDigests()) finished = false;
  });
  return true;
}

}  // namespace capture
