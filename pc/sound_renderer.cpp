/*
 * Turns timed register writes into sound. A write first renders up to its own sample, so that it
 * is heard from there on. The core's output gathers in a chunk, which Flush sends to Deliver,
 * through the resampler when there is one. Deliver applies the volume, tells the hook and, for a
 * pulled device, queues the frames for TakeQueued. Rendered positions count at the core's rate,
 * queued frames at the output rate.
 */
#include "pc/sound_renderer.h"

#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

#include <algorithm>
#include <cassert>

#include "pc/hooks.h"

namespace pc {

// Nuked's own rate conversion is linear interpolation only, so it runs at the chip's rate for
// our resampler. DOSBox and MAME scale their phase and envelope steps to any rate.
bool OplCoreResampled(OplCore core) {
  return core == OplCore::kNuked;
}

uint32_t OplCoreRateHz(OplCore core, uint32_t output_rate_hz) {
  return OplCoreResampled(core) ? kOplSampleRateHz : output_rate_hz;
}

// CKemuopl keeps global state, so it is not offered.
std::unique_ptr<Copl> MakeOplCore(OplCore core, uint32_t rate_hz) {
  switch (core) {
    case OplCore::kDosBox:
      return std::make_unique<CWemuopl>(static_cast<int>(rate_hz), true, true);
    case OplCore::kMame: {
      auto chip = std::make_unique<CEmuopl>(static_cast<int>(rate_hz), true, true);
      chip->settype(Copl::TYPE_OPL2);  // it starts as a dual OPL2
      return chip;
    }
    case OplCore::kNuked:
      break;
  }
  return std::make_unique<CNemuopl>(static_cast<int>(rate_hz));
}

// The core and the resampler are built from chip_rate_hz_, so it must stay declared before them in
// the class.
SoundRenderer::SoundRenderer(const MachineOptions& options, SoundHook& sound_rendered,
                             const std::atomic<uint32_t>& volume_percent)
    : chip_rate_hz_(OplCoreRateHz(options.opl_core, options.sound_rate_hz)),
      chip_(MakeOplCore(options.opl_core, chip_rate_hz_)),
      resampler_(OplCoreResampled(options.opl_core)
                     ? std::make_unique<Resampler>(chip_rate_hz_, options.sound_rate_hz)
                     : nullptr),
      pulled_(options.sound_pulled_by_device),
      sound_rendered_(sound_rendered),
      output_rate_hz_(options.sound_rate_hz),
      volume_percent_(volume_percent) {
  chip_->init();
  // Half the array's size is its room in stereo frames: 4096 / 2 = 2048.
  assert(!resampler_ || resampler_->MaxOutputFrames() <= resampled_.size() / 2);
}

SoundRenderer::~SoundRenderer() {
  Finish();
}

bool SoundRenderer::Listened() const {
  return pulled_ || sound_rendered_.Heard();
}

void SoundRenderer::Write(uint8_t reg, uint8_t value, Cycles when) {
  RenderTo(SampleAt(when));
  chip_->write(reg, value);
}

void SoundRenderer::RenderTo(uint64_t sample) {
  // What is rendered stays: a write timed before this point takes effect from the next sample.
  if (sample <= rendered_samples_) return;
  // With nobody listening the position still moves on, but the core is not run; Write still sets
  // its registers.
  if (!Listened()) {
    rendered_samples_ = sample;
    return;
  }
  while (rendered_samples_ < sample) {
    // With 500 frames gathered and 100 to go, the first pass renders 12 and flushes the full
    // chunk, the second renders 88.
    const uint32_t room = kChunkFrames - chip_output_frames_;
    const uint32_t frames =
        static_cast<uint32_t>(std::min<uint64_t>(room, sample - rendered_samples_));
    chip_->update(&chip_output_[2 * chip_output_frames_], static_cast<int>(frames));
    chip_output_frames_ += frames;
    rendered_samples_ += frames;
    if (chip_output_frames_ == kChunkFrames) Flush(false);
  }
}

void SoundRenderer::Flush(bool end_of_run) {
  if (resampler_) {
    Resample(chip_output_.data(), chip_output_frames_);
  } else if (chip_output_frames_ > 0) {
    Deliver(chip_output_.data(), chip_output_frames_);
  }
  chip_output_frames_ = 0;
  // The tail may be drained only after the last chunk has gone into the resampler.
  if (end_of_run && resampler_) DrainResampler();
}

void SoundRenderer::DrainResampler() {
  // Each batch reuses the same buffer, so it is delivered before the next is drawn; a count of 0
  // ends the loop.
  while (const uint32_t produced = resampler_->Drain(resampled_.data())) {
    Deliver(resampled_.data(), produced);
  }
}

void SoundRenderer::Resample(const int16_t* input, uint32_t frames) {
  static_assert(kChunkFrames <= Resampler::kMaxInputFrames);
  const uint32_t produced = resampler_->Process(input, frames, resampled_.data());
  if (produced > 0) Deliver(resampled_.data(), produced);
}

void SoundRenderer::Deliver(int16_t* output, uint32_t frames) {
  // Applied in place before the hook and the queue, so both get the same samples. The percentage
  // is read once per delivery.
  volume_.Apply(output, frames, volume_percent_.load(std::memory_order_relaxed));
  sound_rendered_.Tell(output, frames, output_rate_hz_);
  if (!pulled_) return;
  // When the queue is full the rest of the new frames are dropped from it; the older ones stay.
  for (uint32_t i = 0; i < frames && queue_frames_ < kQueueFrames; ++i, ++queue_frames_) {
    // The queue is a ring: with the start at 8190 and 5 frames waiting, the next goes to 8195 %
    // 8192 = 3.
    const uint32_t at = (queue_start_ + queue_frames_) % kQueueFrames;
    queue_[2 * at] = output[2 * i];
    queue_[2 * at + 1] = output[2 * i + 1];
  }
}

uint32_t SoundRenderer::TakeQueued(int16_t* interleaved_stereo, uint32_t frames) {
  // An empty queue gives 0, on which PullSound renders more and asks again.
  const uint32_t taken = std::min(frames, queue_frames_);
  for (uint32_t i = 0; i < taken; ++i) {
    interleaved_stereo[2 * i] = queue_[2 * queue_start_];
    interleaved_stereo[2 * i + 1] = queue_[2 * queue_start_ + 1];
    queue_start_ = (queue_start_ + 1) % kQueueFrames;
  }
  queue_frames_ -= taken;
  return taken;
}

void SoundRenderer::Finish() {
  // The destructor calls this too, so a second call must not drain the resampler again.
  if (finished_) return;
  finished_ = true;
  if (Listened()) Flush(true);
}

}  // namespace pc
