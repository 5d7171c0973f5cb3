#include "frontends/web/page_sound_clock.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "frontends/web/web_page.h"
#include "pc/sound.h"

namespace frontends {

namespace {
// How far the sound is rendered ahead of what the audio output plays: room for the tab to be
// busy this long without a gap.
constexpr uint32_t kSoundLeadMilliseconds = 100;
}  // namespace

void PageSoundClock::Drive() {
  const double now = emscripten_get_now();
  if (!started_) {
    started_ = true;
    page_ms_ = now;
    machine_origin_ = pc::MachineNow();
  }
  const double elapsed_ms = now - page_ms_;
  page_ms_ = now;
  page_cycles_ += elapsed_ms * pc::kTimerInputHz / 1000;
  pc::RunMachineUntil(machine_origin_ + static_cast<pc::Cycles>(page_cycles_));
  if (!sound_) return;
  const int64_t played = page::AudioFramesPlayed();
  // While the output starts, the sound waits for it: the song's first notes are not lost.
  if (played == page::kAudioStarting) return;
  PullSoundUntil(SoundDue(elapsed_ms, played));
}

void PageSoundClock::SkipPause() {
  page_ms_ = emscripten_get_now();
}

int64_t PageSoundClock::PicturePosition() const {
  if (!audio_playing_) return page::kShowNow;
  return static_cast<int64_t>(frames_pulled_ - audio_origin_);
}

uint64_t PageSoundClock::SoundDue(double elapsed_ms, int64_t played) {
  if (played == page::kNoAudio) {
    page_frames_ += elapsed_ms * rate_hz_ / 1000;
    return static_cast<uint64_t>(page_frames_);
  }
  if (!audio_playing_) {
    audio_playing_ = true;
    audio_origin_ = frames_pulled_;
  }
  return audio_origin_ + static_cast<uint64_t>(played) +
         uint64_t{rate_hz_} * kSoundLeadMilliseconds / 1000;
}

void PageSoundClock::PullSoundUntil(uint64_t due) {
  while (frames_pulled_ < due) {
    const auto frames =
        static_cast<uint32_t>(std::min<uint64_t>(due - frames_pulled_, kPushFrames));
    pc::PullSound(sound_frames_.data(), frames);
    if (audio_playing_) page::PushAudio(sound_frames_.data(), frames);
    frames_pulled_ += frames;
  }
  page_frames_ = static_cast<double>(frames_pulled_);
}

}  // namespace frontends
