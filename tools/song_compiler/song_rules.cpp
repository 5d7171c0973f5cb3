/*
 * Tests a song against one fixed arrangement: a set tempo, three instruments with exact register
 * bytes, and three tracks with set volumes, event counts and length. CheckSongShape wraps the
 * caller's song, file name and error string in a Checker, then runs the header, the instruments,
 * the track count, each track and last the ranges over the whole song. The first failure ends the
 * run, so error holds a single message with its place, and a song that passes leaves error
 * untouched. Counts are tested before the loops that index by them.
 */
#include <algorithm>
#include <set>

#include "tools/song_compiler/song.h"

namespace tools {

namespace {

struct InstrumentShape {
  const char* name;
  std::array<uint8_t, 11> registers;
};

// The three instruments of the show's song, all in the modulating connection.
constexpr InstrumentShape kInstruments[] = {
    {"voxsynth", {0x41, 0x41, 0x4F, 0x00, 0xF1, 0xF2, 0x73, 0x74, 0x01, 0x00, 0x06}},
    {"elecvibe", {0x13, 0x91, 0x97, 0x80, 0x9A, 0x9B, 0x12, 0x11, 0x02, 0x00, 0x0E}},
    {"marimba", {0x12, 0x11, 0x15, 0x80, 0xF0, 0xF0, 0x05, 0x03, 0x00, 0x00, 0x0A}},
};

// Rests count as events here, since the number is compared with the size of the track's event
// list.
struct TrackShape {
  size_t events;
  int volume;
};

// Melody, harmony, bass: track t plays instrument t throughout.
constexpr TrackShape kTracks[] = {{164, 61}, {256, 63}, {129, 62}};

constexpr int kTempo = 54;
// At 54 ticks per second this is 4608 / 54, about 85.3 seconds. The harmony's 256 events therefore
// average 18 ticks.
constexpr int kLoopTicks = 4608;  // every track, so that all three start over together
constexpr int kShortest = 12, kLongest = 72;
constexpr int kLowestOctave = 2, kHighestOctave = 5;
constexpr uint8_t kUnplayedNote = 7;  // F sharp

// Notes count from 1, so entry 0 is an empty filler and 7 gives "F#". The index is not checked:
// callers must stay within 0 to 13.
const char* NoteName(int note) {
  static const char* kNames[] = {"",   "C", "C#", "D", "D#", "E", "F",
                                 "F#", "G", "G#", "A", "A#", "B", "rest"};
  return kNames[note];
}

// Holds references only, so the song, the file name and the error string must outlive it.
struct Checker {
  const Song& song;
  const std::string& file;
  std::string& error;

  // Returns false so that a check can report and leave in one statement. Each call replaces the
  // message; column 1 serves problems that belong to a whole line.
  bool Fail(int line, const std::string& reason, int column = 1) {
    error = file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
    return false;
  }

  bool Header() {
    if (song.title.empty()) return Fail(1, "the song needs a title");
    if (song.composer.empty()) return Fail(1, "the song needs a composer");
    // A tempo_line of 0 means the song gave no tempo, which is reported before the value is
    // compared.
    if (!song.tempo_line) return Fail(1, kNoTempoLine);
    if (song.tempo != kTempo)
      return Fail(song.tempo_line ? song.tempo_line : 1,
                  "the tempo is " + std::to_string(song.tempo) + "; the show plays at " +
                      std::to_string(kTempo) + " ticks per second");
    return true;
  }

  bool Instruments() {
    const size_t expected = std::size(kInstruments);
    // The loop below indexes the song's list up to the expected count, so the sizes must agree
    // first. With no instrument to point at, the message goes to the song's last line.
    if (song.instruments.size() != expected)
      return Fail(song.instruments.empty() ? song.last_line : song.instruments.back().line,
                  std::to_string(song.instruments.size()) + " instruments; the song has " +
                      std::to_string(expected));
    for (size_t i = 0; i < expected; ++i) {
      const SongInstrument& instrument = song.instruments[i];
      if (instrument.name != kInstruments[i].name)
        return Fail(instrument.line, "instrument " + std::to_string(i + 1) + " must be \"" +
                                         kInstruments[i].name + "\"");
      if (instrument.registers != kInstruments[i].registers)
        return Fail(instrument.line,
                    "\"" + instrument.name + "\" has other register bytes than the song's");
    }
    return true;
  }

  // t counts from 0 but instruments from 1, so track 0 must name instrument 1. t must also be a
  // valid index into kTracks and kInstruments, which the caller's count check ensures.
  bool Track(size_t t) {
    const SongTrack& track = song.tracks[t];
    const std::string name = "track " + std::to_string(t + 1);
    if (track.instrument != static_cast<int>(t) + 1)
      return Fail(track.line, name + " must play instrument " + std::to_string(t + 1) + ", \"" +
                                  kInstruments[t].name + "\"");
    if (track.volume != kTracks[t].volume)
      return Fail(track.line, name + " plays at volume " + std::to_string(kTracks[t].volume));
    int ticks = 0;
    for (const SongEvent& event : track.events) {
      // An instrument of 0 or a negative volume means the event sets nothing. Repeating the
      // track's own value is accepted: on the melody, volume 61 passes and 60 fails, while 0
      // counts as a real volume.
      if ((event.instrument && event.instrument != track.instrument) ||
          (event.volume >= 0 && event.volume != track.volume))
        return Fail(event.line, name + " keeps its instrument and volume throughout", event.column);
      if (event.duration < kShortest || event.duration > kLongest)
        return Fail(event.line,
                    "a duration of " + std::to_string(event.duration) +
                        " ticks; durations run from 12 to 72",
                    event.column);
      // A rest carries an octave too, but it sounds no pitch, so its octave is not held to the
      // range.
      if (event.note != kRestNote &&
          (event.octave < kLowestOctave || event.octave > kHighestOctave))
        return Fail(event.line,
                    "octave " + std::to_string(event.octave) + "; octaves run from 2 to 5",
                    event.column);
      if (event.note == kUnplayedNote)
        return Fail(event.line, "F# is a note this song never plays", event.column);
      ticks += event.duration;
    }
    // The totals come after the events, so a bad event is reported at its own place before the
    // count or length it may have upset.
    if (track.events.size() != kTracks[t].events)
      return Fail(track.line, name + " has " + std::to_string(track.events.size()) +
                                  " events; it needs " + std::to_string(kTracks[t].events));
    if (ticks != kLoopTicks)
      return Fail(track.line, name + " lasts " + std::to_string(ticks) +
                                  " ticks; every track lasts " + std::to_string(kLoopTicks));
    return true;
  }

  // Collects values over all tracks together: a note missing from one track is fine as long as
  // another plays it.
  bool Ranges() {
    std::set<int> notes, octaves, durations;
    for (const SongTrack& track : song.tracks)
      for (const SongEvent& event : track.events) {
        notes.insert(event.note);
        if (event.note != kRestNote) octaves.insert(event.octave);
        durations.insert(event.duration);
      }
    for (int note = 1; note <= kRestNote; ++note)
      if (note != kUnplayedNote && !notes.count(note))
        return Fail(song.last_line, std::string("no ") + NoteName(note) +
                                        " anywhere; the song plays every note but F#, and rests");
    // Track has already refused octaves and durations outside their limits, so finding both end
    // values shows that the full range is used. Values in between are not required.
    if (!octaves.count(kLowestOctave) || !octaves.count(kHighestOctave))
      return Fail(song.last_line, "the notes must reach both octave 2 and octave 5");
    if (!durations.count(kShortest) || !durations.count(kLongest))
      return Fail(song.last_line, "the durations must reach both 12 and 72 ticks");
    return true;
  }
};

}  // namespace

bool CheckSongShape(const Song& song, const std::string& file, std::string& error) {
  Checker checker{song, file, error};
  if (!checker.Header() || !checker.Instruments()) return false;
  // Track looks up its expectations by track number, so a fourth track would index past the tables
  // if the count were not settled here.
  if (song.tracks.size() != std::size(kTracks))
    return checker.Fail(
        song.tracks.empty() ? song.last_line : song.tracks.back().line,
        std::to_string(song.tracks.size()) + " tracks; the song has melody, harmony and bass");
  for (size_t t = 0; t < song.tracks.size(); ++t)
    if (!checker.Track(t)) return false;
  return checker.Ranges();
}

}  // namespace tools
