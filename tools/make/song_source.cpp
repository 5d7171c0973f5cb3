#include "tools/make/song_source.h"

#include <algorithm>
#include <string_view>

#include "tools/make/midi_reader.h"
#include "tools/media_files/media_files.h"

namespace tools {

namespace {

bool StartsWith(const std::vector<uint8_t>& bytes, std::string_view start) {
  return bytes.size() >= start.size() &&
         std::equal(start.begin(), start.end(), bytes.begin(),
                    [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

bool IsMidiFile(const std::vector<uint8_t>& bytes) {
  return StartsWith(bytes, "MThd");
}

// What a file of a kind a user may mix up with a song is, or empty: its bytes would only make
// a line of garbage about an unknown directive.
std::string KindOfNonText(const std::vector<uint8_t>& bytes) {
  static const struct {
    std::string_view start;
    const char* kind;
  } kKinds[] = {
      {"\xFF\xD8\xFF", "a JPEG picture"}, {"\x89PNG\r\n\x1A\n", "a PNG picture"},
      {"GIF8", "a GIF picture"},          {"RIFF", "a RIFF file (WAV sound or the like)"},
      {"\177ELF", "a program"},           {"FM9@", "a stored song or a show's stream"},
      {"OggS", "an Ogg sound"},           {"ID3", "an MP3 sound"},
      {"PK\x03\x04", "a ZIP archive"},
  };
  for (const auto& known : kKinds)
    if (StartsWith(bytes, known.start)) return known.kind;
  return {};
}

}  // namespace

bool ReadSongSource(const std::string& path, std::vector<uint8_t>& block,
                    std::vector<std::string>& notes, std::string& error, const MidiChoices& choices,
                    Song* made) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  Song song;
  const std::string kind = IsMidiFile(bytes) ? std::string() : KindOfNonText(bytes);
  if (!kind.empty()) {
    error = path + " is " + kind +
            ", not a song; give --song the song notation (.txt) or a MIDI file (.mid)";
    return false;
  }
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
