// What a stream holds that the show cannot use as it stands, said before the show runs: a
// song the loader refuses, a credits page cut short. Each is judged from the stream's own
// bytes, as the show would read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace runtime {

// Why the song loader refuses the song block at the start of `stream` (its mark, its counts,
// its tempo, a track length), or empty when it takes it or `available` bytes end before the
// loader would decide: a stream cut short is a read failure, not a refusal.
std::string WhySongRefused(const uint8_t* stream, size_t available);

// Whether the bytes after the five blocks begin a credits page that ends before its last
// cell: the show then shows its own page in its place. Other bytes there are not a page.
bool IsCreditsPageCutShort(const uint8_t* after_blocks, size_t available);

}  // namespace runtime
