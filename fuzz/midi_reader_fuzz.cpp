// libFuzzer target: any file as a Standard MIDI File, made into a song as vgashow-make makes
// it, held to a playable song's limits, stored, and written in the notation that must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/make/midi_reader.h"
#include "tools/make/midi_song.h"
#include "tools/song_compiler/song_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  tools::MidiScore score;
  tools::Song song, again;
  std::vector<std::string> notes;
  std::string error;
  if (!tools::ReadMidiFile(bytes, "fuzz", score, error) ||
      !tools::MakeMidiSong(score, "fuzz", {}, song, notes, error))
    return 0;
  // A song made from MIDI must always be within the show's limits and say itself in the
  // notation.
  if (!tools::CheckSongLimits(song, "fuzz", error)) std::abort();
  if (!tools::ParseSong(tools::WriteSongText(song), "fuzz.txt", again, error) ||
      tools::EncodeSong(again) != tools::EncodeSong(song))
    std::abort();
  return 0;
}
