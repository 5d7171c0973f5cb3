// stream_layout STREAM: prints the blocks of a data stream and checks them.
#include <cstdio>

#include "tools/media_files/media_files.h"
#include "tools/stream_layout/block_table.h"
#include "tools/stream_layout/stream_checks.h"

// Prints where each block of a stream file should lie, then reports what is wrong with the file.
// Offsets are running sums of the table's sizes, so a damaged file still gets the full table.
// Problems go to stderr after it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stream_layout STREAM\n");
    return 2;
  }
  std::vector<uint8_t> stream;
  std::string error;
  if (!tools::ReadWholeFile(argv[1], stream, error)) {
    std::fprintf(stderr, "stream_layout: %s\n", error.c_str());
    return 1;
  }
  std::printf("%-5s %-7s %7s %6s  %s\n", "block", "name", "offset", "bytes", "contents");
  size_t offset = 0;
  for (size_t i = 0; i < tools::kStreamBlocks.size(); ++i) {
    const tools::StreamBlock& block = tools::kStreamBlocks[i];
    std::printf("%-5zu %-7s %7zu %6zu  %s\n", i + 1, block.name, offset, block.bytes,
                block.contents);
    offset += block.bytes;
  }
  // The sum of the table's sizes stands beside the file's real size, so a mismatch shows here too.
  std::printf("%-13s %7zu bytes in all (file holds %zu)\n", "", offset, stream.size());
  const auto problems = tools::CheckStream(stream);
  for (const auto& problem : problems)
    std::fprintf(stderr, "stream_layout: %s: %s\n", argv[1], problem.c_str());
  // Exit status 1 covers an unreadable file as well as a failed check; 2 is wrong usage.
  return problems.empty() ? 0 : 1;
}
