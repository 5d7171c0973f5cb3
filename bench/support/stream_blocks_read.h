// The blocks of the built data stream, for benchmarks that work on the show's own pictures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/stream_layout/block_table.h"

namespace bench_support {

// The blocks in stream order, each its stored bytes; empty when the stream at `path` has not
// been built.
inline std::vector<std::vector<uint8_t>> ReadStreamBlocks(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return {};
  std::vector<uint8_t> stream(tools::kStreamBytes);
  const size_t read = std::fread(stream.data(), 1, stream.size(), file);
  std::fclose(file);
  if (read != stream.size()) return {};
  std::vector<std::vector<uint8_t>> blocks;
  size_t offset = 0;
  for (const tools::StreamBlock& block : tools::kStreamBlocks) {
    blocks.emplace_back(stream.begin() + offset, stream.begin() + offset + block.bytes);
    offset += block.bytes;
  }
  return blocks;
}

// Index of the block named `name` in tools::kStreamBlocks.
inline size_t StreamBlockIndex(const char* name) {
  size_t index = 0;
  while (std::strcmp(tools::kStreamBlocks[index].name, name) != 0) ++index;
  return index;
}

}  // namespace bench_support
