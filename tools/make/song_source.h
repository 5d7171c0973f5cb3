// The song of a made show from the user's file: the song notation (.txt) or a Standard MIDI
// File (.mid, .midi).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make/midi_song.h"
#include "tools/song_compiler/song.h"

namespace tools {

// The stored song block, and in `made` the song it stores. `notes` gets what the user should
// know (parts cut or dropped). `choices` apply to a MIDI file. On failure returns false with
// one line in `error`.
bool ReadSongSource(const std::string& path, std::vector<uint8_t>& block,
                    std::vector<std::string>& notes, std::string& error,
                    const MidiChoices& choices = {}, Song* made = nullptr);

}  // namespace tools
