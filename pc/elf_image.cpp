/*
 * Finds the end of an ELF image by raising one running maximum over the header, both header tables
 * and the file ranges that segments and sections occupy. The result is the offset of the first
 * byte after the image.
 */
#include "pc/elf_image.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace pc {

namespace {

bool ReadAt(std::ifstream& file, uint64_t offset, void* out, size_t bytes) {
  // A short read leaves the stream's fail bit set, so later reads would fail too; the caller stops
  // at the first false.
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(static_cast<char*>(out), static_cast<std::streamsize>(bytes));
  return static_cast<size_t>(file.gcount()) == bytes;
}

bool IsLittleEndianElf64(const Elf64_Ehdr& header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB;
}

}  // namespace

uint64_t ElfImageLength(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  Elf64_Ehdr header{};
  if (!file || !ReadAt(file, 0, &header, sizeof header) || !IsLittleEndianElf64(header)) return 0;
  uint64_t end = header.e_ehsize;
  end = std::max<uint64_t>(end, header.e_phoff + uint64_t{header.e_phnum} * header.e_phentsize);
  end = std::max<uint64_t>(end, header.e_shoff + uint64_t{header.e_shnum} * header.e_shentsize);
  for (uint16_t index = 0; index < header.e_phnum; ++index) {
    Elf64_Phdr segment{};
    if (!ReadAt(file, header.e_phoff + uint64_t{index} * header.e_phentsize, &segment,
                sizeof segment)) {
      // A table that cannot be read in full gives 0, not an end that might be too low.
      return 0;
    }
    end = std::max<uint64_t>(end, segment.p_offset + segment.p_filesz);
  }
  for (uint16_t index = 0; index < header.e_shnum; ++index) {
    Elf64_Shdr section{};
    if (!ReadAt(file, header.e_shoff + uint64_t{index} * header.e_shentsize, &section,
                sizeof section)) {
      return 0;
    }
    // A section such as .bss has a size but no bytes in the file; counting it could put the end
    // beyond data that was appended.
    if (section.sh_type != SHT_NOBITS)
      end = std::max<uint64_t>(end, section.sh_offset + section.sh_size);
  }
  return end;
}

}  // namespace pc
