// Where an executable's own ELF image ends, so that data appended to it can be found.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// The largest end of the ELF header, the program headers, the section table and every
// section with contents; 0 when the file is not a 64-bit little-endian ELF file.
uint64_t ElfImageLength(const std::string& path);

}  // namespace pc
