/*
 * Checks how the length of an ELF image is measured and how a named section is found and replaced,
 * with this running test program as the sample. The section tests have objcopy add a section to a
 * copy, change that copy in memory, write it to a scratch directory, and then find the section
 * again and run the result. They rely on Linux's /proc/self/exe.
 */
#include "pc/elf_image.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

TEST(ElfImageLength, IsTheWholeOfAPlainExecutable) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(pc::ElfImageLength(self), std::filesystem::file_size(self));
}

TEST(ElfImageLength, IgnoresBytesAppendedAfterTheImage) {
  support::ScratchDirectory directory;
  std::vector<uint8_t> bytes = ReadAll("/proc/self/exe");
  const uint64_t image = bytes.size();
  // With these bytes the file size no longer equals the image length, so the answer has to come
  // from the ELF headers.
  bytes.insert(bytes.end(), 81065, 0xAB);
  EXPECT_EQ(pc::ElfImageLength(directory.Write("with-data", bytes)), image);
}

TEST(ElfImageLength, IsZeroForWhatIsNoElfFile) {
  support::ScratchDirectory directory;
  EXPECT_EQ(pc::ElfImageLength(directory.Write("text", {'h', 'i'})), 0u);
  EXPECT_EQ(pc::ElfImageLength(directory.Write("empty", {})), 0u);
  std::vector<uint8_t> truncated = ReadAll("/proc/self/exe");
  // 40 bytes keep the ELF mark but cut the file header, which takes 64 bytes in a 64-bit file and
  // 52 in a 32-bit one.
  truncated.resize(40);
  EXPECT_EQ(pc::ElfImageLength(directory.Write("truncated", truncated)), 0u);
  EXPECT_EQ(pc::ElfImageLength(directory.File("missing")), 0u);
}

// This test program with a section of the stream's kind added by objcopy, as the build adds it.
class ElfSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The link is resolved here because in the child /proc/self/exe would name objcopy itself.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filler = directory_.Write("filler", std::vector<uint8_t>(100, 0x5A));
    ASSERT_EQ(support::RunChild({VGASHOW_OBJCOPY, "--add-section",
                                 std::string(kName) + "=" + filler, self, with_section_})
                  .code,
              0);
    image_ = ReadAll(with_section_);
  }

  static constexpr char kName[] = ".carried";
  support::ScratchDirectory directory_;
  // Initialised from directory_, which must therefore stay declared above it.
  const std::string with_section_ = directory_.File("with-section");
  std::vector<uint8_t> image_;
};

// Each other section's bytes, by name, to hold that moving them changed none.
std::vector<std::vector<uint8_t>> OtherSections(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadAll(path);
  std::vector<std::vector<uint8_t>> contents;
  for (const char* name : {".interp", ".text", ".rodata", ".data", ".comment", ".symtab", ".strtab",
                           ".shstrtab", ".debug_info", ".debug_line", ".debug_str"}) {
    const pc::ElfSection section = pc::FindElfSection(path, name);
    // A section the build lacks is left out. One lost by a replacement shortens the list, so the
    // comparison with the earlier list fails.
    if (!section.found) continue;
    contents.emplace_back(bytes.begin() + static_cast<long>(section.offset),
                          bytes.begin() + static_cast<long>(section.offset + section.bytes));
  }
  return contents;
}

TEST_F(ElfSectionTest, ReplacedContentsOfAnySizeAreFoundAndTheProgramStillRuns) {
  const auto others = OtherSections(with_section_);
  // Guards against comparing lists that are empty or nearly so.
  ASSERT_GE(others.size(), 5u);
  // The section starts with 100 bytes, so these sizes empty it, shrink it, keep its size and make
  // it grow.
  for (const size_t bytes :
       {size_t{0}, size_t{1}, size_t{63}, size_t{100}, size_t{81065}, size_t{300001}}) {
    SCOPED_TRACE(bytes);
    std::vector<uint8_t> contents(bytes);
    // Neighbouring bytes differ (3, 10, 17, ...), so contents found one byte off would not match.
    for (size_t i = 0; i < bytes; ++i) contents[i] = static_cast<uint8_t>(i * 7 + 3);
    // Each size starts from the untouched image, so no replacement builds on another.
    std::vector<uint8_t> image = image_;
    std::string error;
    ASSERT_TRUE(pc::ReplaceElfSection(image, kName, contents, error)) << error;
    const std::string path = directory_.Write("replaced", image);
    const pc::ElfSection found = pc::FindElfSection(path, kName);
    ASSERT_TRUE(found.found);
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + static_cast<long>(found.offset),
                                   image.begin() + static_cast<long>(found.offset + found.bytes)),
              contents);
    // A plain truth check keeps whole sections out of the failure message.
    EXPECT_TRUE(OtherSections(path) == others);
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    // The filter excludes every test, so the child starts, runs none and exits with 0. Without it
    // the child would run this test again.
    EXPECT_EQ(support::RunChild({path, "--gtest_filter=-*"}).code, 0);
  }
}

TEST_F(ElfSectionTest, WhatHasNoSuchSectionIsLeftAsItWas) {
  const std::vector<uint8_t> self = ReadAll("/proc/self/exe");
  const std::vector<uint8_t> text = {'h', 'i'};
  for (const auto& [what, bytes] :
       {std::pair{"a program without it", self}, std::pair{"no ELF file", text}}) {
    SCOPED_TRACE(what);
    std::vector<uint8_t> image = bytes;
    std::string error;
    EXPECT_FALSE(pc::ReplaceElfSection(image, kName, {1, 2, 3}, error));
    EXPECT_EQ(error, std::string("no ") + kName + " section");
    // A failed replacement must leave the caller's image byte for byte as it was.
    EXPECT_TRUE(image == bytes);
    EXPECT_FALSE(pc::FindElfSection(directory_.Write("without", bytes), kName).found);
  }
}

// A file cut inside the section, or whose names table lies past its end, has none to read.
TEST_F(ElfSectionTest, AFileCutShortHasNoSection) {
  const pc::ElfSection whole = pc::FindElfSection(with_section_, kName);
  ASSERT_TRUE(whole.found);
  std::vector<uint8_t> cut = image_;
  // Of the section's 100 bytes, the first 50 remain.
  cut.resize(whole.offset + whole.bytes / 2);
  EXPECT_FALSE(pc::FindElfSection(directory_.Write("cut", cut), kName).found);
  EXPECT_FALSE(pc::FindElfSection(directory_.File("missing"), kName).found);
}

}  // namespace
