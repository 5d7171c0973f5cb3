// --wav: the run's sound as a WAV file, from the sound the PC renders. A file that stops taking
// the sound ends the run (exit 1) with what it took kept as a valid WAV.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "capture/wav_writer.h"
#include "pc/hooks.h"

namespace capture {

class WavRecording {
 public:
  // Null, with `error` set to one line, when the file cannot be created.
  static std::unique_ptr<WavRecording> Start(pc::MachineHooks& hooks, const std::string& path,
                                             uint32_t rate_hz, std::string& error);

 private:
  explicit WavRecording(pc::MachineHooks& hooks);
  std::string Close();
  void Take(const int16_t* interleaved_stereo, uint32_t frames);
  void Finish(bool& finished);

  WavWriter wav_;
  bool failed_ = false;
  pc::ScopedListener<decltype(pc::MachineHooks::sound_rendered)> sound_listener_;
  pc::ScopedListener<decltype(pc::MachineHooks::shutting_down)> shutdown_listener_;
};

}  // namespace capture
