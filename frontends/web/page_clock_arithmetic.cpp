#include "frontends/web/page_clock_arithmetic.h"

#include <algorithm>

#include "frontends/web/web_page.h"

namespace frontends {

namespace {
// How far the sound is rendered ahead of what the audio output plays: room for the tab to be
// busy this long without a gap.
constexpr uint32_t kSoundLeadMilliseconds = 100;
}  // namespace

pc::Cycles PageClockArithmetic::MachineCyclesAfter(double elapsed_ms) {
  page_cycles_ += elapsed_ms * pc::kTimerInputHz / 1000;
  return static_cast<pc::Cycles>(page_cycles_);
}

uint64_t PageClockArithmetic::SoundFramesDue(double elapsed_ms, int64_t played) {
  if (played == page::kNoAudio) {
    page_frames_ =
        std::max(page_frames_, static_cast<double>(frames_pulled_)) + elapsed_ms * rate_hz_ / 1000;
    return static_cast<uint64_t>(page_frames_);
  }
  if (!audio_playing_) {
    audio_playing_ = true;
    audio_origin_ = frames_pulled_;
  }
  return audio_origin_ + static_cast<uint64_t>(played) +
         uint64_t{rate_hz_} * kSoundLeadMilliseconds / 1000;
}

int64_t PageClockArithmetic::PicturePosition() const {
  if (!audio_playing_) return page::kShowNow;
  return static_cast<int64_t>(frames_pulled_ - audio_origin_);
}

}  // namespace frontends
