#pragma once

#include <cstdint>

namespace music {

inline constexpr uint8_t kSongLoaded = 0;
inline constexpr uint8_t kSongNotFm9 = 5;
inline constexpr uint8_t kSongInstrumentReadFailed = 6;
inline constexpr uint8_t kSongTrackLengthReadFailed = 7;
inline constexpr uint8_t kSongTrackEventsReadFailed = 8;
// More than 64 instruments, more than 9 tracks, or more events than the SongBuffer holds.
inline constexpr uint8_t kSongTooLarge = 9;
// Below 19 ticks per second the timer's divisor no longer fits 16 bits.
inline constexpr uint8_t kSongTempoTooLow = 10;
// A track length of 0 or not a whole number of 5-byte events.
inline constexpr uint8_t kSongTrackLengthInvalid = 11;

inline constexpr uint8_t kLowestTempo = 19;

// Reads the song block from the shell's DataStream. Returns its result code.
uint8_t LoadSong();

}  // namespace music
