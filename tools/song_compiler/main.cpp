// song_compiler SOURCE SONG: compiles the song notation into the stored song block.
#include <cstdio>

#include "app/shown_text.h"
#include "tools/media_files/media_files.h"
#include "tools/song_compiler/song.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: song_compiler SOURCE.song SONG.bin\n");
    return 2;
  }
  std::vector<uint8_t> text;
  std::string error;
  tools::Song song;
  // The chain stops at the first step that fails, with its reason in `error`. The shape check must
  // come before EncodeSong, which narrows values to bytes without testing them, and no output is
  // written for a refused song.
  if (!tools::ReadWholeFile(argv[1], text, error) ||
      !tools::ParseSong(std::string(text.begin(), text.end()), argv[1], song, error) ||
      !tools::CheckSongShape(song, argv[1], error) ||
      !tools::WriteFileAtomically(argv[2], tools::EncodeSong(song), error)) {
    std::fprintf(stderr, "song_compiler: %s\n", app::ShownLine(error).c_str());
    return 1;
  }
  return 0;
}
