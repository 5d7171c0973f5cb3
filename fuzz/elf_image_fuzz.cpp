// libFuzzer target: ElfImageLength on any file, the way the program finds where the stream
// appended to its own file starts. Only a 64-bit little-endian ELF file has a length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "memory_file.h"
#include "pc/elf_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile file;
  file.Fill(data, size);
  const uint64_t length = pc::ElfImageLength(file.Path());
  const bool elf64_little_endian = size >= 6 && std::memcmp(data,
                                                            "\x7f"
                                                            "ELF\x02\x01",
                                                            6) == 0;
  if (length != 0 && !elf64_little_endian) std::abort();
  return 0;
}
