/*
 * Turns elapsed page time into machine time and sound. Drive runs the machine first, then works
 * out how many sound frames are due and pulls the shortfall. Both targets are totals since the
 * start, so rounding does not build up from call to call.
 */
#include "frontends/web/page_sound_clock.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "frontends/web/web_page.h"

namespace frontends {

void PageSoundClock::Drive() {
  const double now = emscripten_get_now();
  if (!started_) {
    started_ = true;
    page_ms_ = now;
    machine_origin_ = machine_.Now();
  }
  const double elapsed_ms = now - page_ms_;
  page_ms_ = now;
  machine_.RunUntil(machine_origin_ + arithmetic_.MachineCyclesAfter(elapsed_ms));
  if (!sound_) return;
  const int64_t played = page::AudioFramesPlayed();
  // While the output starts, the sound waits for it: the song's first notes are not lost.
  if (played == page::kAudioStarting) return;
  PullSoundUntil(arithmetic_.SoundFramesDue(elapsed_ms, played));
}

void PageSoundClock::SkipPause() {
  page_ms_ = emscripten_get_now();
}

void PageSoundClock::PullSoundUntil(uint64_t due) {
  while (arithmetic_.frames_pulled() < due) {
    // The buffer holds kPushFrames stereo frames, so 2500 due frames go as 1024, 1024 and 452.
    const auto frames =
        static_cast<uint32_t>(std::min<uint64_t>(due - arithmetic_.frames_pulled(), kPushFrames));
    machine_.PullSound(sound_frames_.data(), frames);
    // Frames pulled before the output plays still advance the machine's sound and the count, but
    // are not pushed.
    if (arithmetic_.audio_playing()) page::PushAudio(sound_frames_.data(), frames);
    arithmetic_.Pulled(frames);
  }
}

}  // namespace frontends
