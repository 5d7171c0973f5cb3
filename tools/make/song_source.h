// The song of a made show from the user's file: the song notation (.txt) or a Standard MIDI
// File (.mid, .midi).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// The stored song block. `notes` gets what the user should know (parts dropped). On failure
// returns false with one line in `error`.
bool ReadSongSource(const std::string& path, std::vector<uint8_t>& block,
                    std::vector<std::string>& notes, std::string& error);

}  // namespace tools
