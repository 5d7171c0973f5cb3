// Where a program file carries its show's stream: in a section of its own, which strip keeps;
// or, in programs made before it had one, in the bytes after its ELF image.
#pragma once

#include <cstdint>
#include <string>

namespace runtime {

inline constexpr char kStreamSectionName[] = ".vgashow.stream";

struct ProgramStream {
  uint64_t start = 0;
  uint64_t bytes = 0;
  bool in_section = false;
};

// The stream's place in the program at `path`; no bytes when it carries none or is no ELF file.
ProgramStream LocateProgramStream(const std::string& path);

}  // namespace runtime
