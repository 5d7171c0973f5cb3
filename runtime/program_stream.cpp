/*
 * Finds a show's stream in a program file, by its named ELF section first, else as the bytes after
 * the ELF image.
 */
#include "runtime/program_stream.h"

#include <filesystem>
#include <system_error>

#include "pc/elf_image.h"

namespace runtime {

ProgramStream LocateProgramStream(const std::string& path) {
  const pc::ElfSection section = pc::FindElfSection(path, kStreamSectionName);
  if (section.found) return {section.offset, section.bytes, true};
  const uint64_t image = pc::ElfImageLength(path);
  std::error_code failed;
  const uint64_t size = std::filesystem::file_size(path, failed);
  // Tested before the subtraction below, which is unsigned and would wrap.
  if (image == 0 || failed || size < image) return {image, 0, false};
  return {image, size - image, false};
}

}  // namespace runtime
