/*
 * Judges a stream's song block and credits page from its bytes alone, without loading either. Both
 * functions take the number of bytes at hand and read none past it.
 */
#include "runtime/stream_problems.h"

#include <algorithm>

#include "music/song.h"
#include "music/song_loader.h"
#include "runtime/stream_length.h"

namespace runtime {

std::string WhySongRefused(const uint8_t* stream, size_t available) {
  if (available < 4) return {};
  if (!std::equal(stream, stream + 4, "FM9@")) return "no song mark (FM9@) at its start";
  if (available < kSongHeaderBytes) return {};
  const int instruments = stream[100], tracks = stream[101], tempo = stream[102];
  if (instruments > music::kInstrumentSlots)
    return std::to_string(instruments) + " instruments where the show holds " +
           std::to_string(music::kInstrumentSlots);
  if (tracks > music::kMaxTracks)
    return std::to_string(tracks) + " tracks where the show plays " +
           std::to_string(music::kMaxTracks);
  if (tempo < music::kLowestTempo)
    return "a tempo of " + std::to_string(tempo) + " where the show plays " +
           std::to_string(music::kLowestTempo) + " to 255 ticks per second";
  // The tracks follow the 19-byte instrument records: with two instruments the first track's
  // length stands at 103 + 38 = 141.
  size_t at = kSongHeaderBytes + kInstrumentRecordBytes * instruments, events = 0;
  for (int t = 1; t <= tracks; ++t) {
    if (at + 2 > available) return {};
    // The high byte comes first: 01 2C is 300 bytes.
    const size_t length = stream[at] * 256u + stream[at + 1];
    if (length == 0 || length % music::kEventBytes != 0)
      return "track " + std::to_string(t) + " is " + std::to_string(length) +
             " bytes long, not a whole number of 5-byte events";
    events += length;
    // Judged before the track's own bytes are known to be there, so a total that is too large is a
    // refusal even in a stream cut short.
    if (events > music::kSongBufferBytes)
      return "tracks of more than the show's " + std::to_string(music::kSongBufferBytes) +
             " bytes of events";
    at += 2 + length;
    if (at > available) return {};
  }
  return {};
}

bool IsCreditsPageCutShort(const uint8_t* after_blocks, size_t available) {
  // A mark that is itself cut off still counts: a stream ending in "CR" has a page cut short.
  const size_t marked = std::min(available, sizeof kCreditsMark);
  return available > 0 && available < kCreditsBlockBytes &&
         std::equal(after_blocks, after_blocks + marked, kCreditsMark);
}

}  // namespace runtime
