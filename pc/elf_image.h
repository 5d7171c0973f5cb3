// Where an executable's own ELF image ends, so that data appended to it can be found; and the
// one section of its own a program may carry data in, which strip keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// The largest end of the ELF header, the program headers, the section table and every
// section with contents; 0 when the file is not a 64-bit little-endian ELF file.
uint64_t ElfImageLength(const std::string& path);

struct ElfSection {
  uint64_t offset = 0;
  uint64_t bytes = 0;
  bool found = false;
};

// Where in the file the contents of the section called `name` lie; not found when the file is
// no 64-bit little-endian ELF file, has no such section, or names one past its end.
ElfSection FindElfSection(const std::string& path, const std::string& name);

// Gives the section called `name` in the ELF file `image` the contents `contents`, moving
// what follows it in the file; false, with `error` saying why, when the file has no such
// section or a loaded segment lies after it (which cannot move).
bool ReplaceElfSection(std::vector<uint8_t>& image, const std::string& name,
                       const std::vector<uint8_t>& contents, std::string& error);

}  // namespace pc
