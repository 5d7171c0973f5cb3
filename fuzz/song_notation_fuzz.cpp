// libFuzzer target: any text as the song notation, then the limits of a playable song and the
// stored format; and the same text as a credits page. Each ends in a song or page, or one
// line of error naming its place.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/make/credits_text.h"
#include "tools/song_compiler/song.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  tools::Song song;
  std::string error;
  if (tools::ParseSong(text, "fuzz", song, error) && tools::CheckSongLimits(song, "fuzz", error))
    tools::EncodeSong(song);
  tools::CreditsCells cells;
  tools::ParseCredits(text, "fuzz", cells, error);
  return 0;
}
