// A song as its source states it, before it is laid out in the stored song format.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

inline constexpr uint8_t kRestNote = 13;
// The sequencer keeps the system's timer going from a tick of at least 19 a second.
inline constexpr int kLowestTempo = 19;
inline constexpr int kHighestTempo = 255;
inline constexpr int kLongestDuration = 65535;
// What a song in the notation without its tempo line is told.
inline constexpr const char* kNoTempoLine =
    "the song has no tempo line; add one such as \"tempo 54\" (19 to 255 ticks per second)";

struct SongInstrument {
  std::string name;  // at most 8 characters; stored padded with spaces
  std::array<uint8_t, 11> registers{};
  int line = 0;
};

struct SongEvent {
  uint8_t note = 0;  // 1..12 for C..B, kRestNote for a rest
  uint8_t octave = 0;
  int duration = 0;    // ticks
  int volume = -1;     // 0..63, or -1 for the track's
  int instrument = 0;  // from 1, or 0 for the track's
  int line = 0;
  int column = 0;
};

struct SongTrack {
  int instrument = 0;  // from 1, in the order the instruments are declared
  int volume = 0;
  std::vector<SongEvent> events;
  int line = 0;  // where the track begins
};

struct Song {
  std::string title;
  std::string composer;
  int tempo = 0;
  int tempo_line = 0;
  int bar_ticks = 0;
  std::vector<SongInstrument> instruments;
  std::vector<SongTrack> tracks;
  int last_line = 0;
};

// Reads the song notation. On failure returns false with "file:line:column: reason" in
// `error`.
bool ParseSong(const std::string& text, const std::string& file, Song& song, std::string& error);

// The shape every song of the show has (instruments, tempo, tracks, counts, ranges). On the
// first rule broken returns false with "file:line:column: reason" in `error`.
bool CheckSongShape(const Song& song, const std::string& file, std::string& error);

// The limits of any song the show can play: tempo, at most 64 instruments and 9 tracks, every
// track at least one event, durations that fit 16 bits, all events in the song buffer. On the
// first broken returns false with "file:line:column: reason" in `error`.
bool CheckSongLimits(const Song& song, const std::string& file, std::string& error);

// The stored song format: header, instrument records, tracks of 5-byte events.
std::vector<uint8_t> EncodeSong(const Song& song);

}  // namespace tools
