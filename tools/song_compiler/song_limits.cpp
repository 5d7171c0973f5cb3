/*
 * Checks a song against what the player can hold, whichever way the song was made. The tests run
 * from the song as a whole to its single events and stop at the first broken rule, which is
 * reported at the line nearest to the cause. Passing them means that tempo, counts and durations
 * fit the fields EncodeSong writes.
 */
#include "music/song.h"
#include "tools/song_compiler/song.h"

namespace tools {

namespace {

bool Fail(const std::string& file, int line, const std::string& reason, std::string& error,
          int column = 1) {
  error = file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
  return false;
}

}  // namespace

bool CheckSongLimits(const Song& song, const std::string& file, std::string& error) {
  const int last = song.last_line ? song.last_line : 1;
  // A MIDI file's tempo comes from the file itself, never from a line.
  if (song.tempo == 0 && !song.tempo_line) return Fail(file, 1, kNoTempoLine, error);
  if (song.tempo < kLowestTempo || song.tempo > kHighestTempo)
    return Fail(file, song.tempo_line ? song.tempo_line : 1,
                "the tempo is " + std::to_string(song.tempo) + "; it runs from " +
                    std::to_string(kLowestTempo) + " to " + std::to_string(kHighestTempo) +
                    " ticks per second",
                error);
  if (song.instruments.empty()) return Fail(file, last, "the song has no instrument", error);
  // With more instruments than slots, the element at index kInstrumentSlots exists and is the
  // first one too many; the track test below points at its culprit the same way.
  if (song.instruments.size() > music::kInstrumentSlots)
    return Fail(file, song.instruments[music::kInstrumentSlots].line,
                "more than " + std::to_string(music::kInstrumentSlots) + " instruments", error);
  if (song.tracks.empty()) return Fail(file, last, "the song has no track", error);
  if (song.tracks.size() > music::kMaxTracks)
    return Fail(file, song.tracks[music::kMaxTracks].line,
                "more than " + std::to_string(music::kMaxTracks) +
                    " tracks; the synthesiser has 9 channels",
                error);
  // Counts 5 bytes per event, as EncodeSong writes them; the two length bytes of each track are
  // not included.
  size_t bytes = 0;
  for (size_t t = 0; t < song.tracks.size(); ++t) {
    const SongTrack& track = song.tracks[t];
    if (track.events.empty())
      return Fail(file, track.line, "track " + std::to_string(t + 1) + " has no note or rest",
                  error);
    for (const SongEvent& event : track.events)
      if (event.duration < 1 || event.duration > kLongestDuration)
        return Fail(file, event.line,
                    "a duration of " + std::to_string(event.duration) +
                        " ticks; durations run from 1 to " + std::to_string(kLongestDuration),
                    error, event.column);
    bytes += track.events.size() * 5;
  }
  // The limit is on all tracks together, so no single track is at fault and the last one's line is
  // given.
  if (bytes > music::kSongBufferBytes)
    return Fail(file, song.tracks.back().line,
                "the tracks hold " + std::to_string(bytes / 5) + " events; the show holds " +
                    std::to_string(music::kSongBufferBytes / 5),
                error);
  return true;
}

}  // namespace tools
