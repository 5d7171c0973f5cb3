// Sound out of the machine, for a front end's audio device.
#pragma once

#include <cstdint>

namespace pc {

// Fills `frames` stereo frames (interleaved 16-bit) at the machine's sound rate, moving the
// machine clock on by exactly that time and running each timer interrupt at its sample
// position. Safe to call from an audio thread: it holds the interrupt lock while it runs.
void PullSound(int16_t* interleaved_stereo, uint32_t frames);
// Renders the sound up to the machine's present time and hands on the rest (the resampler's
// tail): the end of the run's sound. Called once, on the way out.
void FinishSound();

}  // namespace pc
