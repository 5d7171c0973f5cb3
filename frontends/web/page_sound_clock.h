// The machine's clocks in a paced page. The main flow's clock follows the page's. The sound,
// and with it the timer interrupts, follows the audio output once that plays (rendered a little
// ahead of it and pushed to it), and the page's clock before, or throughout without sound.
#pragma once

#include <array>
#include <cstdint>

#include "frontends/web/page_clock_arithmetic.h"
#include "pc/machine.h"
#include "pc/machine_time.h"

namespace frontends {

class PageSoundClock {
 public:
  // The clocks of `machine`.
  PageSoundClock(pc::Machine& machine, bool sound, uint32_t rate_hz)
      : machine_(machine), sound_(sound), arithmetic_(rate_hz) {}

  // The clocks count from the first call.
  void Drive();
  // After a pause: the time it lasted passes for neither clock.
  void SkipPause();
  // The sample of the audio output (counted from the first pushed) that goes with the
  // machine's present moment; page::kShowNow while the output does not play.
  int64_t PicturePosition() const { return arithmetic_.PicturePosition(); }

 private:
  static constexpr uint32_t kPushFrames = 1024;

  void PullSoundUntil(uint64_t due);

  pc::Machine& machine_;
  bool sound_;
  PageClockArithmetic arithmetic_;
  bool started_ = false;
  double page_ms_ = 0;
  pc::Cycles machine_origin_ = 0;
  std::array<int16_t, 2 * kPushFrames> sound_frames_{};
};

}  // namespace frontends
