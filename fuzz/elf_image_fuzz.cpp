// libFuzzer target: ElfImageLength and FindElfSection on any file, the way the program finds
// its stream in its own file, and ReplaceElfSection on any bytes, the way vgashow-make writes
// a program. Only a 64-bit little-endian ELF file has a length; a section replaced is found
// again with the contents given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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
  constexpr char kName[] = ".vgashow.stream";
  const pc::ElfSection section = pc::FindElfSection(file.Path(), kName);
  if (section.found && (section.offset > size || section.bytes > size - section.offset))
    std::abort();

  std::vector<uint8_t> image(data, data + size);
  const std::vector<uint8_t> contents(size % 97, 0xC3);
  std::string error;
  if (!pc::ReplaceElfSection(image, kName, contents, error)) return 0;
  file.Fill(image.data(), image.size());
  const pc::ElfSection replaced = pc::FindElfSection(file.Path(), kName);
  if (!replaced.found || replaced.bytes != contents.size() ||
      std::memcmp(image.data() + replaced.offset, contents.data(), contents.size()) != 0)
    std::abort();
  return 0;
}
