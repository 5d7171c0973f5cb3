/*
 * Checks where the running program looks for its own file, and how its data stream is read, either
 * from inside the built program or from a separate stream file. The first fixture lays out scratch
 * directories and compares the path found under different PATH values. The second works through
 * the global runtime::DataStream, which is closed before it is opened again. Where machine options
 * matter, Reset installs them before the runtime call that depends on them.
 */
#include "runtime/data_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "pc/services/files.h"
#include "runtime/program_stream.h"
#include "tests/support/file_contents.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

class LocateProgramFileTest : public MachineTest {
 protected:
  // The copy under install sits in install/bin, so a PATH entry of install alone finds nothing.
  // The working directory starts empty, so the base name is found there only when a case writes
  // it.
  void SetUp() override {
    MachineTest::SetUp();
    previous_ = fs::current_path();
    program_ = directory_.Write("install/bin/vgashow", {1});
    directory_.Write("elsewhere/vgashow", {2});
    fs::create_directories(directory_.path() / "current");
    fs::current_path(directory_.path() / "current");
  }
  // The working directory belongs to the whole process: it goes back before directory_ is
  // destroyed, or later tests would start in a scratch directory that may be gone.
  void TearDown() override {
    fs::current_path(previous_);
    MachineTest::TearDown();
  }
  // The environment is captured here, so a test has to change PATH before the call.
  std::string Locate(const std::string& program_path) {
    pc::MachineOptions options;
    options.program_path = program_path;
    options.environment = ScopedEnvironment::Current();
    Reset(options);
    return runtime::LocateProgramFile();
  }
  std::string Dir(const std::string& name) const { return directory_.File(name); }

  support::ScratchDirectory directory_;
  ScopedEnvironment environment_;
  fs::path previous_;
  std::string program_;
};

TEST_F(LocateProgramFileTest, TheFullProgramPathIsTakenFirstFromAnyDirectory) {
  environment_.Set("PATH", Dir("elsewhere"));
  EXPECT_EQ(Locate(program_), program_);
  environment_.Unset("PATH");
  EXPECT_EQ(Locate(program_), program_) << "started by its full path, outside PATH";
}

TEST_F(LocateProgramFileTest, WithoutAUsableProgramPathTheBaseNameIsLookedUp) {
  struct Case {
    const char* what;
    // No value means PATH is unset; an empty string means it is set but empty.
    std::optional<std::string> path_variable;
    bool copy_in_current_directory;
    std::string expected;
  };
  // Nothing is written under deleted, so the full path fails and only its last part, vgashow, is
  // left to look up.
  const std::string gone = Dir("deleted/vgashow");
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
    // The next case must start without a copy in the working directory; removing a file that was
    // not written is no error.
    fs::remove(Dir("current/vgashow"));
  }
}

// The built program: its ELF image, then the five blocks, ending exactly at the end of the file.
class BuiltProgramTest : public MachineTest {
 protected:
  void TearDown() override {
    pc::CloseFile(runtime::DataStream);
    MachineTest::TearDown();
  }
};

TEST_F(BuiltProgramTest, TheStreamIsTheProgramsStreamSectionWhole) {
  const runtime::ProgramStream carried = runtime::LocateProgramStream(VGASHOW_PROGRAM);
  EXPECT_TRUE(carried.in_section);
  EXPECT_EQ(carried.bytes, 81065u);
  const std::string program = support::ReadWholeFile(VGASHOW_PROGRAM);
  EXPECT_EQ(program.substr(carried.start, carried.bytes),
            support::ReadWholeFile(VGASHOW_STREAM_FILE));
}

TEST_F(BuiltProgramTest, TheFiveBlocksReadInOrderEndWhereTheStreamEnds) {
  const runtime::ProgramStream carried = runtime::LocateProgramStream(VGASHOW_PROGRAM);
  for (const bool from_data_file : {false, true}) {
    pc::MachineOptions options;
    options.program_path = VGASHOW_PROGRAM;
    if (from_data_file) options.data_path = VGASHOW_STREAM_FILE;
    Reset(options);
    runtime::OpenDataStream(from_data_file ? VGASHOW_STREAM_FILE : "");
    EXPECT_EQ(runtime::DataStreamStart, from_data_file ? 0u : carried.start);
    static uint8_t block[65536];
    pc::ReadFile(runtime::DataStream, block, runtime::kSongBlockBytes);
    EXPECT_EQ(std::string(block, block + 4), "FM9@");
    for (uint16_t bytes : {runtime::kTitlePictureBytes, runtime::kFirstWavePictureBytes,
                           runtime::kSecondWavePictureBytes, runtime::kRibbonPictureBytes}) {
      pc::ReadFile(runtime::DataStream, block, bytes);
    }
    EXPECT_EQ(pc::TakeFileError(), 0) << "every block was there in full";
    // Seeking by 0 from the current position reports it without moving. The five sizes together
    // must use up the stream exactly: a block size one byte too small would leave the descriptor
    // one byte short of the end.
    EXPECT_EQ(lseek(runtime::DataStream.descriptor, 0, SEEK_CUR),
              static_cast<off_t>(from_data_file ? fs::file_size(VGASHOW_STREAM_FILE)
                                                : carried.start + carried.bytes));
    pc::CloseFile(runtime::DataStream);
  }
}

TEST_F(BuiltProgramTest, AProgramFileThatCannotBeOpenedMakesEveryReadDeliverNothing) {
  ScopedEnvironment environment;
  environment.Set("PATH", "/nonexistent");
  pc::MachineOptions options;
  options.program_path = "/nonexistent/vgashow";
  Reset(options);
  runtime::OpenDataStream("");
  // The 7 is a marker: it survives only if the read stores nothing over the first byte.
  uint8_t block[16] = {7};
  pc::ReadFile(runtime::DataStream, block, sizeof block);
  EXPECT_EQ(block[0], 7);
  EXPECT_EQ(pc::TakeFileError(), pc::kErrorFileNotOpen);
}

}  // namespace
