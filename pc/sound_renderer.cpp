#include "pc/sound_renderer.h"

#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>
#include <soxr.h>

#include <algorithm>
#include <cstdio>

#include "pc/hooks.h"

namespace pc {

namespace {

soxr* MakeResampler(uint32_t input_rate_hz, uint32_t rate_hz) {
  soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
  // soxr dithers 16-bit output with random noise by default; a run must repeat exactly.
  io.flags |= SOXR_NO_DITHER;
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  soxr_error_t error = nullptr;
  soxr* resampler = soxr_create(input_rate_hz, rate_hz, 2, &error, &io, &quality, nullptr);
  if (error) {
    std::fprintf(stderr, "vgashow: the resampler refused %u Hz (%s); choose another --rate\n",
                 rate_hz, error);
    return nullptr;
  }
  return resampler;
}

}  // namespace

// Nuked's own rate conversion is linear interpolation only, so it runs at the chip's rate for
// soxr to resample. DOSBox and MAME scale their phase and envelope steps to any rate.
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

SoundRenderer::SoundRenderer(const MachineOptions& options)
    : chip_rate_hz_(OplCoreRateHz(options.opl_core, options.sound_rate_hz)),
      chip_(MakeOplCore(options.opl_core, chip_rate_hz_)),
      resampler_(OplCoreResampled(options.opl_core)
                     ? MakeResampler(chip_rate_hz_, options.sound_rate_hz)
                     : nullptr),
      produces_(resampler_ || !OplCoreResampled(options.opl_core)),
      pulled_(options.sound_pulled_by_device) {
  chip_->init();
}

SoundRenderer::~SoundRenderer() {
  Finish();
  if (resampler_) soxr_delete(resampler_);
}

bool SoundRenderer::Listened() const {
  return Produces() && (pulled_ || Hooks().sound_rendered.Heard());
}

void SoundRenderer::Write(uint8_t reg, uint8_t value, Cycles when) {
  RenderTo(SampleAt(when));
  chip_->write(reg, value);
}

void SoundRenderer::RenderTo(uint64_t sample) {
  if (sample <= rendered_samples_) return;
  if (!Listened()) {
    rendered_samples_ = sample;
    return;
  }
  while (rendered_samples_ < sample) {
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
  if (!Produces()) return;
  if (resampler_) {
    Resample(chip_output_.data(), chip_output_frames_);
  } else if (chip_output_frames_ > 0) {
    Deliver(chip_output_.data(), chip_output_frames_);
  }
  chip_output_frames_ = 0;
  if (end_of_run && resampler_) DrainResampler();
}

void SoundRenderer::DrainResampler() {
  for (;;) {
    size_t produced = 0;
    soxr_process(resampler_, nullptr, 0, nullptr, resampled_.data(), resampled_.size() / 2,
                 &produced);
    if (produced == 0) return;
    Deliver(resampled_.data(), static_cast<uint32_t>(produced));
  }
}

void SoundRenderer::Resample(const int16_t* input, uint32_t frames) {
  while (frames > 0) {
    size_t consumed = 0;
    size_t produced = 0;
    soxr_process(resampler_, input, frames, &consumed, resampled_.data(), resampled_.size() / 2,
                 &produced);
    Deliver(resampled_.data(), static_cast<uint32_t>(produced));
    input += 2 * consumed;
    frames -= static_cast<uint32_t>(consumed);
  }
}

void SoundRenderer::Deliver(int16_t* output, uint32_t frames) {
  volume_.Apply(output, frames);
  Hooks().sound_rendered.Tell(output, frames);
  if (!pulled_) return;
  for (uint32_t i = 0; i < frames && queue_frames_ < kQueueFrames; ++i, ++queue_frames_) {
    const uint32_t at = (queue_start_ + queue_frames_) % kQueueFrames;
    queue_[2 * at] = output[2 * i];
    queue_[2 * at + 1] = output[2 * i + 1];
  }
}

uint32_t SoundRenderer::TakeQueued(int16_t* interleaved_stereo, uint32_t frames) {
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
  if (finished_) return;
  finished_ = true;
  if (Listened()) Flush(true);
}

}  // namespace pc
