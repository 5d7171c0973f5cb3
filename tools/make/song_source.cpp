#include "tools/make/song_source.h"

#include "tools/make/midi_reader.h"
#include "tools/media_files/media_files.h"

namespace tools {

namespace {

bool IsMidiFile(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && bytes[0] == 'M' && bytes[1] == 'T' && bytes[2] == 'h' &&
         bytes[3] == 'd';
}

}  // namespace

bool ReadSongSource(const std::string& path, std::vector<uint8_t>& block,
                    std::vector<std::string>& notes, std::string& error, const MidiChoices& choices,
                    Song* made) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  Song song;
  if (IsMidiFile(bytes)) {
    // A song made from MIDI keeps within the show's limits as it is made.
    MidiScore score;
    if (!ReadMidiFile(bytes, path, score, error) ||
        !MakeMidiSong(score, path, choices, song, notes, error))
      return false;
  } else if (!choices.channels.empty() || choices.transpose || choices.start > 0) {
    error = path +
            " is in the song notation; --channels, --transpose and --start choose from a "
            "MIDI file";
    return false;
  } else if (!ParseSong(std::string(bytes.begin(), bytes.end()), path, song, error) ||
             !CheckSongLimits(song, path, error)) {
    return false;
  }
  block = EncodeSong(song);
  if (made) *made = std::move(song);
  return true;
}

}  // namespace tools
