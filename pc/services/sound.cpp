/*
 * Forwards both calls to the machine core, holding the machine lock until each call has returned.
 */
#include "pc/services/sound.h"

#include "pc/internal/machine_core.h"
#include "pc/machine_lock.h"

namespace pc {

void PullSound(int16_t* interleaved_stereo, uint32_t frames) {
  MachineLock lock;
  Core().PullSound(interleaved_stereo, frames);
}

void FinishSound() {
  MachineLock lock;
  Core().FinishSound();
}

}  // namespace pc
