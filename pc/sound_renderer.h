// The OPL2's sound: an AdPlug emulator core handed to the --wav file, a sound sink or the audio
// device at the output rate. The DOSBox and MAME cores synthesise that rate themselves; Nuked
// runs at the chip's own rate, 49716 Hz, and our resampler makes the output rate of it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/hooks.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/resampler.h"
#include "pc/sound_volume.h"

class Copl;

namespace pc {

// 3579545 Hz / 72: one sample per cycle of the chip's operator pipeline.
inline constexpr uint32_t kOplSampleRateHz = 49716;

// The sample, at `rate_hz`, on which something at machine cycle `when` takes effect.
inline uint64_t OplSampleAt(Cycles when, uint32_t rate_hz) {
  return when * rate_hz / kTimerInputHz;
}

// The first machine cycle whose sample at `rate_hz` is `sample`.
inline Cycles FirstCycleOfOplSample(uint64_t sample, uint32_t rate_hz) {
  return (sample * kTimerInputHz + rate_hz - 1) / rate_hz;
}

// Whether `core` runs at the chip's own rate and is resampled to the output rate.
bool OplCoreResampled(OplCore core);
// The rate `core` synthesises at for sound heard at `output_rate_hz`.
uint32_t OplCoreRateHz(OplCore core, uint32_t output_rate_hz);
// The emulator as the renderer runs it: an OPL2, 16-bit stereo, at `rate_hz`.
std::unique_ptr<Copl> MakeOplCore(OplCore core, uint32_t rate_hz);

class SoundRenderer {
 public:
  // Tells `sound_rendered` what it renders, at the volume `volume_percent` says as it goes.
  // With options.sound_pulled_by_device the output also waits in a queue for an audio device.
  SoundRenderer(const MachineOptions& options, SoundHook& sound_rendered,
                const std::atomic<uint32_t>& volume_percent);
  ~SoundRenderer();
  SoundRenderer(const SoundRenderer&) = delete;
  SoundRenderer& operator=(const SoundRenderer&) = delete;

  // A register write heard from the sample of `when` on; never earlier than what was rendered.
  void Write(uint8_t reg, uint8_t value, Cycles when);
  // Renders every emulator sample before `sample`.
  void RenderTo(uint64_t sample);
  uint64_t RenderedSamples() const { return rendered_samples_; }
  // The emulator's sample of machine cycle `when`, and the first cycle of a sample.
  uint64_t SampleAt(Cycles when) const { return OplSampleAt(when, chip_rate_hz_); }
  Cycles FirstCycleOf(uint64_t sample) const {
    return FirstCycleOfOplSample(sample, chip_rate_hz_);
  }
  // Hands on what the emulator has rendered; at the end of the run, with `end_of_run`, the
  // resampler's tail too.
  void Flush(bool end_of_run);
  // Output frames waiting for the audio device: copies at most `frames`, returns how many.
  uint32_t TakeQueued(int16_t* interleaved_stereo, uint32_t frames);
  void Finish();

 private:
  static constexpr uint32_t kChunkFrames = 512;
  static constexpr uint32_t kQueueFrames = 8192;

  bool Listened() const;
  void Resample(const int16_t* input, uint32_t frames);
  void DrainResampler();
  void Deliver(int16_t* output, uint32_t frames);

  uint32_t chip_rate_hz_;
  std::unique_ptr<Copl> chip_;
  // Only for a core run at the chip's own rate.
  std::unique_ptr<Resampler> resampler_;
  bool pulled_;
  uint64_t rendered_samples_ = 0;
  std::array<int16_t, 2 * kChunkFrames> chip_output_{};
  uint32_t chip_output_frames_ = 0;
  // Up to Resampler::MaxOutputFrames(): 512 frames at 49716 Hz make 1979 at 192000 Hz.
  std::array<int16_t, 2 * 4 * kChunkFrames> resampled_{};
  std::array<int16_t, 2 * kQueueFrames> queue_{};
  uint32_t queue_start_ = 0;
  uint32_t queue_frames_ = 0;
  SoundHook& sound_rendered_;
  uint32_t output_rate_hz_;
  const std::atomic<uint32_t>& volume_percent_;
  VolumeStep volume_;
  bool finished_ = false;
};

}  // namespace pc
