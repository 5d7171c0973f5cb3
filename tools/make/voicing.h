// The notes of a song given to the show's nine monophonic tracks: each note to a track that is
// free when it starts, and, when none is, the note that matters less gives way.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// What a note is worth when more sound at once than there are tracks, highest first: the bass
// and the melody (the lowest and highest melodic notes sounding), kick and snare, the inner
// voices, the other drums.
enum class VoicePriority : int { kOtherDrum = 1, kInnerVoice = 2, kBackbeat = 3, kOuterVoice = 4 };

struct VoicedNote {
  int64_t start = 0, end = 0;  // song ticks; end > start
  int64_t released = 0;        // where its key went up: what the pedal holds after is a tail
  int channel = 0;             // the MIDI channel it came from
  int key = 0;                 // the MIDI key it sounds at
  int instrument = 0;          // from 1, the song's
  int volume = 0;              // 0..63
  bool drum = false;
  bool backbeat = false;  // a kick or snare
  int track = -1;         // 0..8 once voiced; -1 for a note that could not be
};

// Gives each note a track, at most `tracks` of them. A note that cannot be voiced keeps
// track -1; one that gives way to a later note ends where that note starts. A note that has
// sounded `tail` ticks, or whose key is up, is worth least: what is left is mostly its fading.
void AssignVoices(std::vector<VoicedNote>& notes, int tracks, int64_t tail);

}  // namespace tools
