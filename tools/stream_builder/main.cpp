// stream_builder OUTPUT SONG TITLE WAVE1 WAVE2 RIBBON: joins the five blocks into the data
// stream, refusing any block whose size is not the one the show reads.
#include <cstdio>

#include "tools/media_files/media_files.h"
#include "tools/stream_layout/block_table.h"
#include "tools/stream_layout/stream_checks.h"

// Reads the blocks in the order of kStreamBlocks, which the arguments after OUTPUT must follow,
// and appends each to a stream in memory once its size matches exactly. The joined stream then
// goes through CheckStream, and OUTPUT is written only if that reports no problem. A wrong
// argument count exits with 2, other failures with 1.
int main(int argc, char** argv) {
  if (argc != 2 + static_cast<int>(tools::kStreamBlocks.size())) {
    std::fprintf(stderr, "usage: stream_builder OUTPUT SONG TITLE WAVE1 WAVE2 RIBBON\n");
    return 2;
  }
  std::vector<uint8_t> stream;
  for (size_t i = 0; i < tools::kStreamBlocks.size(); ++i) {
    const tools::StreamBlock& expected = tools::kStreamBlocks[i];
    std::vector<uint8_t> block;
    std::string error;
    if (!tools::ReadWholeFile(argv[2 + i], block, error)) {
      std::fprintf(stderr, "stream_builder: %s\n", error.c_str());
      return 1;
    }
    if (block.size() != expected.bytes) {
      std::fprintf(stderr, "stream_builder: %s: the %s block is %zu bytes; the show reads %zu\n",
                   argv[2 + i], expected.name, block.size(), expected.bytes);
      return 1;
    }
    stream.insert(stream.end(), block.begin(), block.end());
  }
  // Every problem found is printed before giving up, whereas the loop above stops at its first bad
  // file.
  const auto problems = tools::CheckStream(stream);
  for (const auto& problem : problems)
    std::fprintf(stderr, "stream_builder: %s\n", problem.c_str());
  if (!problems.empty()) return 1;
  std::string error;
  if (!tools::WriteFileAtomically(argv[1], stream, error)) {
    std::fprintf(stderr, "stream_builder: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
