// Two pictures shrunk into a band of 97 lines that waves, twists and folds in four phases.
#pragma once

#include <cstdint>

namespace effects {

void WaveTwist();

// Reads and decodes the two wave pictures from the DataStream: the first into the SavedFrame,
// the second into the DecodeBuffer, whose palette it applies.
void LoadWavePictures();

// One frame's band in `phase` at `angle`, drawn into the WorkFrame: the even lines of phases
// 2 and 3 from the Picture, every other line from the SavedFrame.
void DrawWaveBand(int16_t phase, int16_t angle);

}  // namespace effects
