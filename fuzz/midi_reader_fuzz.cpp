// libFuzzer target: any file as a Standard MIDI File, made into a song as vgashow-make makes
// it, checked against a playable song's limits and stored.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/make/midi_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  tools::Song song;
  std::vector<std::string> notes;
  std::string error;
  if (tools::ReadMidiSong(bytes, "fuzz", song, notes, error) &&
      tools::CheckSongLimits(song, "fuzz", error))
    tools::EncodeSong(song);
  return 0;
}
