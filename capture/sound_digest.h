// The SHA-256 of a run's whole sound, its 16-bit stereo samples little-endian as a WAV file
// holds them, told at the end as one line "audio FRAMES HEX": two runs, or two builds, that
// play the same sound tell the same line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "capture/sha256.h"
#include "pc/hooks.h"

namespace capture {

class SoundDigest {
 public:
  using LineSink = std::function<void(const std::string& line)>;
  // Listens on `hooks` for as long as it lives; `line` is told the line once, at the shutdown.
  SoundDigest(pc::MachineHooks& hooks, LineSink line);

 private:
  void Take(const int16_t* interleaved_stereo, uint32_t frames);

  LineSink line_;
  Sha256 digest_;
  uint64_t frames_ = 0;
  pc::ScopedListener<pc::SoundHook> sound_listener_;
  pc::ScopedListener<decltype(pc::MachineHooks::shutting_down)> shutdown_listener_;
};

}  // namespace capture
