/*
 * Finds where an ELF file's own bytes end, locates a section by name, and swaps a section's
 * contents for others of a different size. The two lookups by path and the replacement in memory
 * share the same header and name search, each handing it a ReadAt for its kind of source.
 * Replacement checks the layout first, then builds a second image, corrects the offsets in it and
 * only at the end puts it in place of the caller's.
 */
#include "pc/elf_image.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

namespace pc {

namespace {

// Reads `bytes` at `offset` of a file or of a file's bytes in memory; false past its end.
using ReadAt = std::function<bool(uint64_t offset, void* out, size_t bytes)>;

// The reader holds a reference, so the stream must outlive it. A read that ran past the end leaves
// the stream's error flags set, and without the clear each later seek and read would fail too.
ReadAt FileReader(std::ifstream& file) {
  return [&file](uint64_t offset, void* out, size_t bytes) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(static_cast<char*>(out), static_cast<std::streamsize>(bytes));
    return static_cast<size_t>(file.gcount()) == bytes;
  };
}

ReadAt MemoryReader(const std::vector<uint8_t>& image) {
  return [&image](uint64_t offset, void* out, size_t bytes) {
    // Comparing with the room left after `offset`, instead of adding `bytes` to it, keeps a huge
    // offset from wrapping round and passing.
    if (offset > image.size() || bytes > image.size() - offset) return false;
    std::memcpy(out, image.data() + offset, bytes);
    return true;
  };
}

bool IsLittleEndianElf64(const Elf64_Ehdr& header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB;
}

bool ReadHeader(const ReadAt& read, Elf64_Ehdr& header) {
  return read(0, &header, sizeof header) && IsLittleEndianElf64(header);
}

uint64_t SectionHeaderAt(const Elf64_Ehdr& header, uint16_t index) {
  return header.e_shoff + uint64_t{index} * header.e_shentsize;
}

// The index of the section called `name`, or 0 (the null section) when there is none.
uint16_t SectionIndex(const ReadAt& read, const Elf64_Ehdr& header, const std::string& name) {
  Elf64_Shdr names{};
  if (header.e_shstrndx == SHN_UNDEF || header.e_shstrndx >= header.e_shnum ||
      !read(SectionHeaderAt(header, header.e_shstrndx), &names, sizeof names))
    return 0;
  // One byte longer than the name, so that the terminating zero is compared as well: a search for
  // ".data" must not stop at ".data1".
  std::string candidate(name.size() + 1, '\0');
  for (uint16_t index = 1; index < header.e_shnum; ++index) {
    Elf64_Shdr section{};
    if (!read(SectionHeaderAt(header, index), &section, sizeof section)) return 0;
    // The name and its terminator must both fit in the name table: a five-letter name needs six
    // bytes from sh_name on.
    if (section.sh_name < names.sh_size && names.sh_size - section.sh_name > name.size() &&
        read(names.sh_offset + section.sh_name, candidate.data(), candidate.size()) &&
        candidate.compare(0, name.size(), name) == 0 && candidate.back() == '\0')
      return index;
  }
  return 0;
}

}  // namespace

uint64_t ElfImageLength(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const ReadAt read = FileReader(file);
  Elf64_Ehdr header{};
  if (!file || !ReadHeader(read, header)) return 0;
  // Starts from the ELF header's own size and only grows, so the order in which the tables and
  // contents are looked at does not matter.
  uint64_t end = header.e_ehsize;
  end = std::max<uint64_t>(end, header.e_phoff + uint64_t{header.e_phnum} * header.e_phentsize);
  end = std::max<uint64_t>(end, header.e_shoff + uint64_t{header.e_shnum} * header.e_shentsize);
  for (uint16_t index = 0; index < header.e_phnum; ++index) {
    Elf64_Phdr segment{};
    if (!read(header.e_phoff + uint64_t{index} * header.e_phentsize, &segment, sizeof segment))
      return 0;
    end = std::max<uint64_t>(end, segment.p_offset + segment.p_filesz);
  }
  for (uint16_t index = 0; index < header.e_shnum; ++index) {
    Elf64_Shdr section{};
    if (!read(SectionHeaderAt(header, index), &section, sizeof section)) return 0;
    // A NOBITS section takes no room in the file, so its size must not push the end out.
    if (section.sh_type != SHT_NOBITS)
      end = std::max<uint64_t>(end, section.sh_offset + section.sh_size);
  }
  return end;
}

ElfSection FindElfSection(const std::string& path, const std::string& name) {
  std::ifstream file(path, std::ios::binary);
  const ReadAt read = FileReader(file);
  Elf64_Ehdr header{};
  if (!file || !ReadHeader(read, header)) return {};
  const uint16_t index = SectionIndex(read, header, name);
  Elf64_Shdr section{};
  if (index == 0 || !read(SectionHeaderAt(header, index), &section, sizeof section) ||
      section.sh_type == SHT_NOBITS)
    return {};
  file.clear();
  file.seekg(0, std::ios::end);
  const uint64_t size = static_cast<uint64_t>(file.tellg());
  // The offset is tested first, so the subtraction cannot go below zero.
  if (section.sh_offset > size || section.sh_size > size - section.sh_offset) return {};
  return {section.sh_offset, section.sh_size, true};
}

bool ReplaceElfSection(std::vector<uint8_t>& image, const std::string& name,
                       const std::vector<uint8_t>& contents, std::string& error) {
  const ReadAt read = MemoryReader(image);
  Elf64_Ehdr header{};
  const uint16_t index = ReadHeader(read, header) ? SectionIndex(read, header, name) : 0;
  Elf64_Shdr target{};
  if (index == 0 || !read(SectionHeaderAt(header, index), &target, sizeof target) ||
      target.sh_offset > image.size() || target.sh_size > image.size() - target.sh_offset) {
    error = "no " + name + " section";
    return false;
  }
  const uint64_t old_end = target.sh_offset + target.sh_size;
  // The section table and its names must lie apart from the contents they will describe.
  Elf64_Shdr names{};
  // Cannot fail here: SectionIndex read this same header to find a nonzero index.
  read(SectionHeaderAt(header, header.e_shstrndx), &names, sizeof names);
  const auto overlaps = [&](uint64_t offset, uint64_t bytes) {
    // Both ranges exclude their end, so a table that starts exactly at old_end does not overlap
    // and simply moves with what follows.
    return offset < old_end && offset + bytes > target.sh_offset;
  };
  if (index == header.e_shstrndx || overlaps(names.sh_offset, names.sh_size) ||
      overlaps(header.e_shoff, uint64_t{header.e_shnum} * header.e_shentsize)) {
    error = "the section table lies in the " + name + " section";
    return false;
  }
  for (uint16_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    // A segment that reaches even one byte past the section's start is refused, since program
    // headers are not rewritten below. Segments with no bytes in the file do not count.
    if (!read(header.e_phoff + uint64_t{i} * header.e_phentsize, &segment, sizeof segment) ||
        (segment.p_filesz > 0 && segment.p_offset + segment.p_filesz > target.sh_offset)) {
      error = "a loaded segment lies after the " + name + " section";
      return false;
    }
  }
  // What follows moves by a multiple of 64 bytes, which keeps every alignment it had.
  const uint64_t padding = (64 - (contents.size() - target.sh_size) % 64) % 64;
  // Growing from 40 to 100 bytes needs 4 of padding and shifts by 64; shrinking from 100 to 40
  // needs 60 and shifts by 0. A larger shrink gives a negative shift, which the unsigned
  // arithmetic wraps so that adding it still moves offsets back.
  const uint64_t shift = contents.size() + padding - target.sh_size;
  std::vector<uint8_t> rebuilt(image.begin(), image.begin() + static_cast<long>(target.sh_offset));
  rebuilt.insert(rebuilt.end(), contents.begin(), contents.end());
  rebuilt.insert(rebuilt.end(), padding, 0);
  rebuilt.insert(rebuilt.end(), image.begin() + static_cast<long>(old_end), image.end());
  // Offsets before the old end stay, as nothing in front of the section moves.
  const auto moved = [&](uint64_t offset) { return offset >= old_end ? offset + shift : offset; };

  Elf64_Ehdr new_header = header;
  new_header.e_shoff = moved(header.e_shoff);
  std::memcpy(rebuilt.data(), &new_header, sizeof new_header);
  for (uint16_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section{};
    // The table was copied along with the rest, so its entries are looked up at its new place but
    // still hold the old offsets.
    const uint64_t at = SectionHeaderAt(new_header, i);
    if (at + sizeof section > rebuilt.size()) {
      error = "the section table lies past the end of the file";
      return false;
    }
    std::memcpy(&section, rebuilt.data() + at, sizeof section);
    if (i == index) {
      // The section keeps its offset, and its size leaves out the padding, so a reader gets
      // exactly `contents`.
      section.sh_size = contents.size();
    } else if (section.sh_type != SHT_NOBITS) {
      section.sh_offset = moved(section.sh_offset);
    }
    std::memcpy(rebuilt.data() + at, &section, sizeof section);
  }
  // Each failure returns before this, leaving the caller's image as it was.
  image = std::move(rebuilt);
  return true;
}

}  // namespace pc
