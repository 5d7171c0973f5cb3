/*
 * Walks a song block's length-prefixed tracks to find its end.
 */
#include "runtime/stream_length.h"

namespace runtime {

size_t SongBlockBytes(const uint8_t* stream, size_t available) {
  if (available < kSongHeaderBytes || stream[0] != 'F' || stream[1] != 'M' || stream[2] != '9' ||
      stream[3] != '@')
    return 0;
  size_t at = kSongHeaderBytes + kInstrumentRecordBytes * stream[100];
  for (size_t t = 0; t < stream[101]; ++t) {
    // Only the length bytes must be present; the result may exceed `available`.
    if (at + 2 > available) return 0;
    // High byte first: 1 and 44 skip 2 + 300 bytes.
    at += 2 + (stream[at] * 256u + stream[at + 1]);
  }
  return at;
}

}  // namespace runtime
