// The OPL2's sound: an AdPlug emulator core run at the chip's own rate, 49716 Hz, resampled to
// the output rate with libsoxr and handed to the --wav file, a sound sink or the audio device.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/machine.h"
#include "platform/machine_time.h"
#include "platform/wav_writer.h"

class Copl;
struct soxr;

namespace platform {

// 3579545 Hz / 72: one sample per cycle of the chip's operator pipeline.
inline constexpr uint32_t kOplSampleRateHz = 49716;

// The emulator sample on which something at machine cycle `when` takes effect.
inline uint64_t OplSampleAt(Cycles when) {
  return when * kOplSampleRateHz / kTimerInputHz;
}

class SoundRenderer {
 public:
  // `pulled`: the output waits in a queue for an audio device.
  SoundRenderer(const MachineOptions& options);
  ~SoundRenderer();
  SoundRenderer(const SoundRenderer&) = delete;
  SoundRenderer& operator=(const SoundRenderer&) = delete;

  // A register write heard from the sample of `when` on; never earlier than what was rendered.
  void Write(uint8_t reg, uint8_t value, Cycles when);
  // Renders every emulator sample before `sample`.
  void RenderTo(uint64_t sample);
  uint64_t RenderedSamples() const { return rendered_samples_; }
  // False when the resampler could not be had: the machine then runs silent.
  bool Produces() const { return resampler_ != nullptr; }
  // Hands on what the resampler holds; at the end of the run, with `end_of_run`, its tail too.
  void Flush(bool end_of_run);
  // Output frames waiting for the audio device: copies at most `frames`, returns how many.
  uint32_t TakeQueued(int16_t* interleaved_stereo, uint32_t frames);
  void Finish();

 private:
  static constexpr uint32_t kChunkFrames = 512;
  static constexpr uint32_t kQueueFrames = 8192;

  bool Listened() const;
  void Resample(const int16_t* input, uint32_t frames);
  void Deliver(const int16_t* output, uint32_t frames);

  std::unique_ptr<Copl> chip_;
  soxr* resampler_ = nullptr;
  bool pulled_;
  uint64_t rendered_samples_ = 0;
  std::array<int16_t, 2 * kChunkFrames> chip_output_{};
  uint32_t chip_output_frames_ = 0;
  std::array<int16_t, 2 * 4 * kChunkFrames> resampled_{};
  std::array<int16_t, 2 * kQueueFrames> queue_{};
  uint32_t queue_start_ = 0;
  uint32_t queue_frames_ = 0;
  WavWriter wav_;
  bool wav_open_ = false;
  bool finished_ = false;
};

}  // namespace platform
