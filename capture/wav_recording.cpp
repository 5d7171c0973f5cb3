#include "capture/wav_recording.h"

#include "capture/wav_writer.h"
#include "pc/hooks.h"
#include "pc/machine_lock.h"

namespace capture {

namespace {
WavWriter wav;
}  // namespace

void StartWavRecording(const std::string& path, uint32_t rate_hz) {
  if (!wav.Open(path, rate_hz)) return;
  pc::MachineLock lock;
  pc::Hooks().sound_rendered.Listen([](const int16_t* interleaved_stereo, uint32_t frames) {
    wav.Append(interleaved_stereo, frames);
  });
  pc::Hooks().shutting_down.Listen([](bool&) { wav.Close(); });
}

}  // namespace capture
