/*
 * Checks that pc::ElfImageLength finds where an ELF image ends, with the running test binary as
 * the sample, which is why it needs Linux and its /proc.
 */
#include "pc/elf_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

TEST(ElfImageLength, IsTheWholeOfAPlainExecutable) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // This holds as long as nothing is appended to the test binary itself.
  EXPECT_EQ(pc::ElfImageLength(self), std::filesystem::file_size(self));
}

TEST(ElfImageLength, IgnoresBytesAppendedAfterTheImage) {
  support::ScratchDirectory directory;
  std::vector<uint8_t> bytes = ReadAll("/proc/self/exe");
  const uint64_t image = bytes.size();
  // The added bytes make the file longer than its image, and the result must stay at the old size.
  bytes.insert(bytes.end(), 81065, 0xAB);
  EXPECT_EQ(pc::ElfImageLength(directory.Write("with-data", bytes)), image);
}

TEST(ElfImageLength, IsZeroForWhatIsNoElfFile) {
  support::ScratchDirectory directory;
  EXPECT_EQ(pc::ElfImageLength(directory.Write("text", {'h', 'i'})), 0u);
  EXPECT_EQ(pc::ElfImageLength(directory.Write("empty", {})), 0u);
  std::vector<uint8_t> truncated = ReadAll("/proc/self/exe");
  // Forty bytes keep the ELF signature but cut the header short, so a check of the signature alone
  // would not do.
  truncated.resize(40);
  EXPECT_EQ(pc::ElfImageLength(directory.Write("truncated", truncated)), 0u);
  EXPECT_EQ(pc::ElfImageLength(directory.File("missing")), 0u);
}

}  // namespace
