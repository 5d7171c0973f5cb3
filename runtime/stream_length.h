// How long a show's stream is: the song block's own length, from its counts and track
// lengths, then the four pictures of fixed sizes. A made show's song may be any length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/stream_blocks.h"

namespace runtime {

inline constexpr uint32_t kPictureBlocksBytes =
    kTitlePictureBytes + kFirstWavePictureBytes + kSecondWavePictureBytes + kRibbonPictureBytes;
inline constexpr size_t kSongHeaderBytes = 103;
inline constexpr size_t kInstrumentRecordBytes = 19;

// The song block's length, or 0 when `available` bytes do not say it or the block does not
// start with "FM9@".
size_t SongBlockBytes(const uint8_t* stream, size_t available);

// The credits page a made show carries after its five blocks: a mark of its own, then the
// 80 x 25 cells (character, attribute) row by row.
inline constexpr uint8_t kCreditsMark[4] = {'C', 'R', '2', '5'};
inline constexpr uint32_t kCreditsCellBytes = 80 * 25 * 2;
inline constexpr uint32_t kCreditsBlockBytes = sizeof kCreditsMark + kCreditsCellBytes;

}  // namespace runtime
