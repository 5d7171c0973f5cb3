#pragma once

#include <cstdint>

namespace music {

inline constexpr uint8_t kSongLoaded = 0;

// Reads the song block from the shell's DataStream. Returns its result code.
uint8_t LoadSong();

}  // namespace music
