// Writes a stand-in data stream with the real stream's layout: a song block that names no
// instrument and no track, and four black pictures, each padded to its block's size.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr size_t kSongBytes = 2911;
constexpr size_t kPictureBlockBytes[] = {8837, 31417, 31256, 6644};

std::vector<uint8_t> BlackPicture(size_t block_bytes) {
  std::vector<uint8_t> block(block_bytes, 0);
  const uint8_t long_escape = 1, short_escape = 2;
  const uint8_t tokens[] = {long_escape, short_escape, long_escape, 0, 0xFD, 0x00,
                            long_escape, long_escape, 0, 1};
  std::copy(std::begin(tokens), std::end(tokens), block.begin());
  return block;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: placeholder_stream OUTPUT\n");
    return 2;
  }
  std::vector<uint8_t> stream(kSongBytes, ' ');
  const char magic[] = {'F', 'M', '9', '@'};
  std::copy(std::begin(magic), std::end(magic), stream.begin());
  stream[100] = 0;  // instruments
  stream[101] = 0;  // tracks
  stream[102] = 54;  // tempo
  for (size_t bytes : kPictureBlockBytes) {
    const auto block = BlackPicture(bytes);
    stream.insert(stream.end(), block.begin(), block.end());
  }
  FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(stream.data(), 1, stream.size(), out) != stream.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "placeholder_stream: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
