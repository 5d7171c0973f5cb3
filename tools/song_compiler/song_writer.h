// A song written out in the song notation, to be read and edited: ParseSong reads it back into
// a song that EncodeSong stores byte for byte as this one.
#pragma once

#include <string>

#include "tools/song_compiler/song.h"

namespace tools {

// The song must be one the notation can say: instrument names of at most 8 characters without
// spaces, plain text without quotes, and each rest in the octave of the note before it (4 at
// a track's start), as ParseSong gives them.
std::string WriteSongText(const Song& song);

}  // namespace tools
