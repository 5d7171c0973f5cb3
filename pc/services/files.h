// DOS-style file access with one pending error code, as a Pascal runtime keeps it.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

struct File {
  int descriptor = -1;
};

inline constexpr uint16_t kErrorFileNotFound = 2;
inline constexpr uint16_t kErrorShortRead = 100;
inline constexpr uint16_t kErrorFileNotOpen = 103;

void OpenFile(File& file, const std::string& name);
void SeekFile(File& file, uint32_t offset);
// Reads exactly `count` bytes at the current position; fewer counts as an error and leaves
// the rest of the buffer as it was.
void ReadFile(File& file, void* buffer, uint16_t count);
void CloseFile(File& file);
// The pending file error code (0 when none), cleared by the call.
uint16_t TakeFileError();

}  // namespace pc
