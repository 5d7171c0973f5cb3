// The arithmetic of the paced page's clocks, apart from the page and the machine: what the
// page's clock and the audio output's position make due.
#pragma once

#include <cstdint>

#include "pc/machine_time.h"

namespace frontends {

class PageClockArithmetic {
 public:
  explicit PageClockArithmetic(uint32_t rate_hz) : rate_hz_(rate_hz) {}

  // The page's clock moved on by `elapsed_ms`: the machine cycles due since the start.
  pc::Cycles MachineCyclesAfter(double elapsed_ms);
  // The sound frames due by now, counted from the start: ahead of the output's position
  // `played` (page::AudioFramesPlayed) once it plays, by the page's clock while it has none.
  uint64_t SoundFramesDue(double elapsed_ms, int64_t played);
  // `frames` more were pulled.
  void Pulled(uint32_t frames) { frames_pulled_ += frames; }
  uint64_t frames_pulled() const { return frames_pulled_; }
  bool audio_playing() const { return audio_playing_; }
  // The output's sample (counted from the first pushed) that goes with the machine's present
  // moment; page::kShowNow while the output does not play.
  int64_t PicturePosition() const;

 private:
  uint32_t rate_hz_;
  double page_cycles_ = 0;
  // Kept with its fraction, so that frames pulled by the page's clock do not fall behind it.
  double page_frames_ = 0;
  bool audio_playing_ = false;
  uint64_t audio_origin_ = 0;
  uint64_t frames_pulled_ = 0;
};

}  // namespace frontends
