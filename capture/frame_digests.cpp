#include "capture/frame_digests.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
  std::FILE* file = nullptr;
  std::string path;
  uint32_t frames = 0;
};

FrameDigests digests;

void WriteFrameDigest() {
  const std::string line = FrameDigestLine(++digests.frames) + "\n";
  if (std::fputs(line.c_str(), digests.file) < 0) {
    pc::EndProgramEarly(pc::kExitFailure, "vgashow: cannot write the frame digests " +
                                              digests.path + ": " + std::strerror(errno));
  }
}

bool FinishFrameDigests() {
  if (!digests.file) return true;
  const bool closed = std::fclose(digests.file) == 0;
  digests.file = nullptr;
  if (!closed) {
    std::fprintf(stderr, "vgashow: cannot finish the frame digests %s: %s\n", digests.path.c_str(),
                 std::strerror(errno));
  }
  return closed;
}

}  // namespace

std::string FrameDigestLine(uint32_t number) {
  Sha256 hash;
  hash.Add(pc::VideoMemory(), pc::kVideoMemoryBytes);
  hash.Add(pc::DacPalette(), kPaletteBytes);
  return std::to_string(number) + " " + HexDigest(hash.Finish());
}

bool StartFrameDigests(const std::string& path, std::string& error) {
  digests.file = std::fopen(path.c_str(), "w");
  if (!digests.file) {
    error = "cannot create the frame digests " + path + ": " + std::strerror(errno);
    return false;
  }
  digests.path = path;
  digests.frames = 0;
  pc::MachineLock lock;
  pc::Hooks().frame_completed.Listen(WriteFrameDigest);
  pc::Hooks().shutting_down.Listen([](bool& finished) {
    if (!FinishFrameDigests()) finished = false;
  });
  return true;
}

}  // namespace capture
