/*
 * Turns a song file into the block stored in the stream: the bytes are read, parsed by one of two
 * readers into a Song, checked against the limits and then encoded.
 */
#include "tools/make/song_source.h"

#include "tools/make/midi_reader.h"
#include "tools/media_files/media_files.h"
#include "tools/song_compiler/song.h"

namespace tools {

bool ReadSongSource(const std::string& path, std::vector<uint8_t>& block,
                    std::vector<std::string>& notes, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  Song song;
  // The content decides, not the file's extension: a Standard MIDI File starts with MThd, and
  // everything else is parsed as notation.
  const bool midi =
      bytes.size() >= 4 && bytes[0] == 'M' && bytes[1] == 'T' && bytes[2] == 'h' && bytes[3] == 'd';
  if (midi ? !ReadMidiSong(bytes, path, song, notes, error)
           : !ParseSong(std::string(bytes.begin(), bytes.end()), path, song, error))
    return false;
  if (!CheckSongLimits(song, path, error)) return false;
  block = EncodeSong(song);
  return true;
}

}  // namespace tools
