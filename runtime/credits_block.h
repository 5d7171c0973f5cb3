// The credits page a made show carries after its five blocks, read before the show's own
// reading of the stream begins, on a file handle of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/stream_length.h"

namespace runtime {

// The page's 80 x 25 cells (character, attribute). False, with nothing pending in the file
// error the song loader checks, when the stream carries no page of its own.
// `data_path` as runtime::OpenDataStream takes it.
bool ReadCreditsCells(const std::string& data_path, std::array<uint8_t, kCreditsCellBytes>& cells);

}  // namespace runtime
