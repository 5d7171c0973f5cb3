// A MIDI file's notes as a song of the show: chords and drums spread over the nine tracks, each
// General MIDI program one of our FM instruments, velocity, volume and expression as the note's
// volume, the first 86.4 s (the show's length) kept.
#pragma once

#include <string>
#include <vector>

#include "tools/make/midi_reader.h"
#include "tools/song_compiler/song.h"

namespace tools {

// Ticks a quarter at the file's first tempo, doubled while the tick would be long.
inline constexpr int kTicksPerQuarter = 24;
// How much of a song the show plays, and so how much is kept.
inline constexpr double kShowSeconds = 86.4;

struct MidiChoices {
  std::vector<int> channels;  // 1..16, the channels to play; empty: the busiest nine
  int transpose = 0;          // semitones, the drums left as they are
  double start = 0;           // seconds into the file where the song begins
};

// On failure returns false with one line in `error` that starts with `name`. `notes` gets what
// the user should know: what was cut, dropped or not voiced.
bool MakeMidiSong(const MidiScore& score, const std::string& name, const MidiChoices& choices,
                  Song& song, std::vector<std::string>& notes, std::string& error);

}  // namespace tools
