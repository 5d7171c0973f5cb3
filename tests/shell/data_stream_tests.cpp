/*
 * Covers the shell's search for the program file and its reading of the data appended to that
 * file. LocateProgramFile is tried in a temporary tree where the test controls PATH, the working
 * directory and which copies of vgashow exist. The built program is then measured and its stream
 * read block by block, once from the program itself and once from the separate stream file. Reset
 * comes before each call into the shell, since the program and data paths reach it through the
 * machine options.
 */
#include "shell/data_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "machine_fixture.h"
#include "platform/elf_image.h"
#include "platform/files.h"
#include "scoped_environment.h"
#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;

class LocateProgramFileTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Changing directory affects the whole test process, so TearDown needs the old path to undo
    // it.
    previous_ = fs::current_path();
    program_ = directory_.Write("install/bin/vgashow", {1});
    // A second copy outside the program's own directory, so the returned path shows which of the
    // two was picked.
    directory_.Write("elsewhere/vgashow", {2});
    fs::create_directories(directory_.path() / "current");
    fs::current_path(directory_.path() / "current");
  }
  void TearDown() override {
    fs::current_path(previous_);
    MachineTest::TearDown();
  }
  // Only the program path goes into the options; PATH is changed beforehand through environment_.
  std::string Locate(const std::string& program_path) {
    platform::MachineOptions options;
    options.program_path = program_path;
    Reset(options);
    return shell::LocateProgramFile();
  }
  std::string Dir(const std::string& name) const { return directory_.File(name); }

  TempDirectory directory_;
  ScopedEnvironment environment_;
  fs::path previous_;
  std::string program_;
};

TEST_F(LocateProgramFileTest, TheFullProgramPathIsTakenFirstFromAnyDirectory) {
  environment_.Set("PATH", Dir("elsewhere"));
  EXPECT_EQ(Locate(program_), program_);
  // With PATH gone the full path is the only lead left, and it must be enough.
  environment_.Unset("PATH");
  EXPECT_EQ(Locate(program_), program_) << "started by its full path, outside PATH";
}

// Each case sets or unsets PATH, may put a copy in the current directory, and then asks for a
// program whose full path does not exist.
TEST_F(LocateProgramFileTest, WithoutAUsableProgramPathTheBaseNameIsLookedUp) {
  struct Case {
    const char* what;
    // No value means PATH is unset, which is a different case from a PATH set to an empty string.
    std::optional<std::string> path_variable;
    bool copy_in_current_directory;
    std::string expected;
  };
  const std::string gone = Dir("deleted/vgashow");
  // The third case has a copy in both places, and the bare name as result shows that the current
  // directory wins over PATH. The last two expect the same bare name although no such file exists:
  // it is the fallback, not a find.
  const Case cases[] = {
      {"found in PATH", Dir("install") + ":" + Dir("elsewhere"), false,
       Dir("elsewhere") + "/vgashow"},
      {"an entry ending in /", Dir("elsewhere") + "/", false, Dir("elsewhere") + "/vgashow"},
      {"the current directory comes first", Dir("elsewhere"), true, "vgashow"},
      {"PATH unset: the base name in the current directory", std::nullopt, true, "vgashow"},
      {"PATH empty: the bare base name", std::string(), false, "vgashow"},
      {"not found anywhere: the bare base name", Dir("install"), false, "vgashow"},
  };
  for (const auto& c : cases) {
    if (c.path_variable) {
      environment_.Set("PATH", *c.path_variable);
    } else {
      environment_.Unset("PATH");
    }
    if (c.copy_in_current_directory) directory_.Write("current/vgashow", {3});
    EXPECT_EQ(Locate(gone), c.expected) << c.what;
    // The next case may expect no copy here, so it goes whether or not this case wrote one.
    fs::remove(Dir("current/vgashow"));
  }
}

// The built program: its ELF image, then the five blocks, ending exactly at the end of the file.
class BuiltProgramTest : public MachineTest {
 protected:
  void TearDown() override {
    platform::CloseFile(shell::DataStream);
    MachineTest::TearDown();
  }
};

TEST_F(BuiltProgramTest, TheStreamStartsWhereTheExecutableImageEnds) {
  const auto image_bytes = fs::file_size(VGASHOW_IMAGE);
  EXPECT_EQ(platform::ElfImageLength(VGASHOW_PROGRAM), image_bytes);
  // The program is the image with the stream file appended and nothing between them, so the
  // image's length is also the stream's offset.
  EXPECT_EQ(fs::file_size(VGASHOW_PROGRAM), image_bytes + fs::file_size(VGASHOW_STREAM_FILE));
  EXPECT_EQ(fs::file_size(VGASHOW_STREAM_FILE), 81065u);
}

TEST_F(BuiltProgramTest, TheFiveBlocksReadInOrderEndAtTheEndOfTheFile) {
  for (const bool from_data_file : {false, true}) {
    platform::MachineOptions options;
    options.program_path = VGASHOW_PROGRAM;
    if (from_data_file) options.data_path = VGASHOW_STREAM_FILE;
    Reset(options);
    shell::OpenDataStream();
    // The separate file holds the stream alone and so starts at 0.
    EXPECT_EQ(shell::DataStreamStart, from_data_file ? 0u : fs::file_size(VGASHOW_IMAGE));
    static uint8_t block[65536];
    platform::ReadFile(shell::DataStream, block, shell::kSongBlockBytes);
    // Four known bytes at the front of the song show that reading began at the right offset.
    EXPECT_EQ(std::string(block, block + 4), "FM9@");
    for (uint16_t bytes : {shell::kTitlePictureBytes, shell::kFirstWavePictureBytes,
                           shell::kSecondWavePictureBytes, shell::kRibbonPictureBytes}) {
      platform::ReadFile(shell::DataStream, block, bytes);
    }
    EXPECT_EQ(platform::TakeFileError(), 0) << "every block was there in full";
    EXPECT_EQ(
        lseek(shell::DataStream.descriptor, 0, SEEK_CUR),
        static_cast<off_t>(fs::file_size(from_data_file ? VGASHOW_STREAM_FILE : VGASHOW_PROGRAM)));
    // The position is already at the end of the file, so even a single byte must come up short.
    platform::ReadFile(shell::DataStream, block, 1);
    EXPECT_EQ(platform::TakeFileError(), platform::kErrorShortRead)
        << "nothing after the last block";
    // Closed here because the second round opens the stream again.
    platform::CloseFile(shell::DataStream);
  }
}

TEST_F(BuiltProgramTest, AProgramFileThatCannotBeOpenedMakesEveryReadDeliverNothing) {
  ScopedEnvironment environment;
  // Without this, a vgashow installed on the host could be found by its base name.
  environment.Set("PATH", "/nonexistent");
  platform::MachineOptions options;
  options.program_path = "/nonexistent/vgashow";
  Reset(options);
  shell::OpenDataStream();
  uint8_t block[16] = {7};
  platform::ReadFile(shell::DataStream, block, sizeof block);
  // The marker is still there, so the failed read left the buffer's first byte alone.
  EXPECT_EQ(block[0], 7);
  EXPECT_EQ(platform::TakeFileError(), platform::kErrorFileNotOpen);
}

}  // namespace
