// A Standard MIDI File (format 0 or 1) read into its notes in seconds, each with what its
// channel held when it started: program, volume (CC 7) and expression (CC 11).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

inline constexpr int kMidiChannels = 16;
inline constexpr int kPercussionChannel = 9;  // channel 10, General MIDI's drums

struct MidiNote {
  double start = 0, end = 0;  // seconds from the file's start
  double released = 0;        // when its key went up; before `end` while the pedal held it
  int channel = 0;            // 0..15
  int key = 0;                // 0..127, 60 middle C
  int velocity = 0;           // 1..127
  int program = 0;            // the channel's program at the note's start
  int volume = 100;           // CC 7 at the note's start
  int expression = 127;       // CC 11 at the note's start
};

struct MidiScore {
  std::vector<MidiNote> notes;  // by start time
  std::string title;            // the first track's name, as the file has it
  // Seconds to the end of the longest track: where a tune made to loop starts over.
  double length = 0;
  // Microseconds a quarter at the file's start, for a tick of the song that fits the beat.
  uint32_t first_tempo = 500000;
};

// On failure returns false with one line in `error`: "NAME: track T, byte B: reason" where the
// fault has a place in the file, "NAME: reason" where it has none.
bool ReadMidiFile(const std::vector<uint8_t>& bytes, const std::string& name, MidiScore& score,
                  std::string& error);

}  // namespace tools
