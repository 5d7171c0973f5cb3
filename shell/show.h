#pragma once

#include <cstdint>

namespace shell {

// The frames a whole show presents, from the black screen to the ribbon's closing zoom.
inline constexpr uint32_t kShowFrames = 2977;

// The three effects in order, the key polls between them, the ribbon picture, the music's stop.
void RunShow();
// Takes one key into runtime::LastKey unless it holds Esc; never waits.
void PollKey();
// Reads the ribbon picture's block from the DataStream, decoding it only when the stream stands
// at the ribbon picture.
void ReadRibbonPicture(bool stream_at_ribbon_picture);

}  // namespace shell
