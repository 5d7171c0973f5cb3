/*
 * Checks the DOS-style environment block, the lookup of values in it, and the search for a file
 * along a list of directories. The environment tests pass their strings and program path in
 * through the machine's options. The search tests build a small tree and make it the current
 * directory, since their names and lists are relative.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/services/environment.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/scratch_directory.h"

namespace {

class EnvironmentTest : public MachineTest {
 protected:
  void ResetWithProgram(const std::string& program_path,
                        const std::vector<std::string>& environment) {
    pc::MachineOptions options;
    options.program_path = program_path;
    options.environment = environment;
    Reset(options);
  }
};

std::string BlockText(std::span<const uint8_t> block) {
  return std::string(block.begin(), block.end());
}

TEST_F(EnvironmentTest, TheBlockHasTheDosThreeLayout) {
  ResetWithProgram("/opt/demo/vgashow", {"HOME=/root", "VGASHOW_TEST_VARIABLE=42"});
  const std::string block = BlockText(pc::GetEnvironmentBlock());
  // The explicit length, 24 characters and the closing zero, keeps that zero in the string;
  // without it the text would end there.
  EXPECT_NE(block.find(std::string("VGASHOW_TEST_VARIABLE=42\0", 25)), std::string::npos);
  // The first zero closes the last variable and the second is the empty string; 01 00 is the
  // count, low byte first.
  const std::string tail("\0\0\x01\0/opt/demo/vgashow\0", 22);
  ASSERT_GE(block.size(), tail.size());
  EXPECT_EQ(block.substr(block.size() - tail.size()), tail)
      << "the strings, an empty string, count 1, the program path";
}

TEST_F(EnvironmentTest, ValuesAreFoundByWholeNameAndCutAt255Characters) {
  // VGASHOW_TESTX stands first, so a match on the beginning of a name would return "wrong". A
  // value starts after the first '=' and may hold more of them.
  ResetWithProgram("/bin/vgashow", {"VGASHOW_TESTX=wrong", "VGASHOW_TEST=right=too",
                                    "VGASHOW_LONG=" + std::string(300, 'v'), "VGASHOW_EMPTY="});
  EXPECT_EQ(pc::GetEnvironmentValue("VGASHOW_TEST"), "right=too");
  EXPECT_EQ(pc::GetEnvironmentValue("VGASHOW_LONG"), std::string(255, 'v'));
  EXPECT_EQ(pc::GetEnvironmentValue("VGASHOW_EMPTY"), "");
  // An absent name and an empty value give the same answer.
  EXPECT_EQ(pc::GetEnvironmentValue("VGASHOW_ABSENT"), "");
  EXPECT_EQ(pc::GetEnvironmentValue("VGASHOW_TES"), "");
}

class SearchFileTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // The current directory belongs to the whole process, so it is kept here and put back in
    // TearDown, before directory_ is destroyed.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_.path());
    directory_.Write("here/prog", {1});
    directory_.Write("second/prog", {2});
    std::filesystem::create_directories(directory_.path() / "first/prog");  // a directory
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    MachineTest::TearDown();
  }
  support::ScratchDirectory directory_;
  std::filesystem::path previous_;
};

TEST_F(SearchFileTest, TriesTheNameThenEachListEntryInOrder) {
  struct Case {
    const char* name;
    const char* list;
    const char* found;
  };
  // The name as it stands comes before the list. A directory called prog, a missing entry and an
  // empty entry do not end the search, and a slash at an entry's end is not doubled.
  const Case cases[] = {
      {"here/prog", "first:second", "here/prog"},
      {"prog", "first:second", "second/prog"},
      {"prog", "first/:second/", "second/prog"},
      {"prog", "missing::second", "second/prog"},
      {"prog", "here:second", "here/prog"},
      {"prog", "first", ""},
      {"prog", "", ""},
      {"absent", "here:second", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::SearchFile(c.name, c.list), c.found) << c.name << " in " << c.list;
  }
}

}  // namespace
