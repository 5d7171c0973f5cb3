#include "tools/make/song_source.h"

#include "tools/media_files/media_files.h"
#include "tools/song_compiler/song.h"

namespace tools {

bool ReadSongSource(const std::string& path, std::vector<uint8_t>& block,
                    std::vector<std::string>& notes, std::string& error) {
  (void)notes;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  Song song;
  if (!ParseSong(std::string(bytes.begin(), bytes.end()), path, song, error) ||
      !CheckSongLimits(song, path, error))
    return false;
  block = EncodeSong(song);
  return true;
}

}  // namespace tools
