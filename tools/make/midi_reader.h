// A Standard MIDI File (format 0 or 1) as a song of the show: each channel with notes a track
// of its own, its notes and rests as events, the file's tempo map as the sequencer's ticks, and
// its General MIDI programs as a few built-in FM instruments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/song_compiler/song.h"

namespace tools {

// The song's tempo: 24 ticks a quarter note at the file's first tempo, as our song has.
inline constexpr int kTicksPerQuarter = 24;

// On failure returns false with one line in `error` that starts with `name`. `notes` gets what
// the user should know: the channels dropped, notes that overlap on one channel.
bool ReadMidiSong(const std::vector<uint8_t>& bytes, const std::string& name, Song& song,
                  std::vector<std::string>& notes, std::string& error);

}  // namespace tools
