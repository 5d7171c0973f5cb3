// Recordings that cannot be made: refused in one line before the run starts, or, when ffmpeg
// gives up during the run, one line and a clean end with the other files finished.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/small_disk_scratch.h"
#include "tests/support/wav_reading.h"

namespace {

using support::ChildEnd;
using support::Environment;
using support::LineCount;
using support::ReadBytes;
using support::ReadWav;
using support::RunChild;
using support::ScratchDirectory;

// One command line the program must turn down; the options are added after --wav.
struct RefusedCase {
  const char* name;
  // "@NAME" is a file in the case's own directory.
  std::vector<std::string> options;
  // Replaces PATH for the run; empty keeps ours.
  const char* path_variable;
  // A piece of text that the single error line must contain.
  const char* says;
};

class RefusedRecording : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRecording, SaysWhyInOneLineAndRunsNothing) {
  const RefusedCase& refused = GetParam();
  ScratchDirectory directory;
  // The sound file is the witness: it must not exist afterwards, so a refusal that comes after
  // recording has begun fails the test.
  std::vector<std::string> command{VGASHOW_PROGRAM, "--wav", directory.File("sound.wav")};
  for (const std::string& option : refused.options) {
    // "@show.mp4" becomes the path of show.mp4 in the scratch directory; the rest, the
    // /nonexistent paths among them, go through as written.
    command.push_back(option.starts_with("@") ? directory.File(option.substr(1)) : option);
  }
  const std::string path_variable = refused.path_variable;
  const ChildEnd result =
      RunChild(command, path_variable.empty() ? support::Environment{}
                                              : support::Environment{{"PATH", path_variable}});
  // 2 means refused before the run; a run that fails on the way ends with 1, as in BrokenFfmpeg.
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(LineCount(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find(refused.says), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(directory.File("sound.wav"))) << "the run started";
}

// The name field becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , RefusedRecording,
    testing::Values(RefusedCase{"FfmpegMissing",
                                {"--headless", "--video", "@show.mp4"},
                                "/nonexistent",
                                "ffmpeg program is not installed"},
                    RefusedCase{"UnpacedVideo",
                                {"--headless", "--fps", "0", "--video", "@show.mp4"},
                                "",
                                "--video needs --fps from 1"},
                    RefusedCase{"VideoInTheWindow", {"--video", "@show.mp4"}, "", "add --headless"},
                    RefusedCase{"VideoInAMissingFolder",
                                {"--headless", "--video", "/nonexistent/show.mp4"},
                                "",
                                "cannot write --video /nonexistent/show.mp4"},
                    RefusedCase{"VideoOfNoContainerItWrites",
                                {"--headless", "--video", "@show.xyz"},
                                "",
                                "name it FILE.mp4"},
                    RefusedCase{"LogOfNoKnownFormat",
                                {"--headless", "--opl-log", "@show.txt"},
                                "",
                                "must end in .dro or .vgm"},
                    RefusedCase{"LogInAMissingFolder",
                                {"--headless", "--opl-log", "/nonexistent/show.vgm"},
                                "",
                                "cannot write --opl-log /nonexistent/show.vgm"}),
    [](const auto& info) { return std::string(info.param.name); });

// The script is the body of a shell script that runs in ffmpeg's place; it decides how much input
// is taken and how the process exits.
struct BrokenFfmpegCase {
  const char* name;
  const char* script;
  const char* says;
};

class BrokenFfmpeg : public testing::TestWithParam<BrokenFfmpegCase> {};

TEST_P(BrokenFfmpeg, EndsTheRunWithOneLineAndTheOtherFilesWhole) {
  const BrokenFfmpegCase& broken = GetParam();
  ScratchDirectory directory;
  const std::string tools = directory.File("tools");
  std::filesystem::create_directories(tools);
  const std::string ffmpeg = tools + "/ffmpeg";
  // The temporary stream closes at the end of this statement, so the script is complete and no
  // longer open for writing when the child runs it.
  std::ofstream(ffmpeg) << "#!/bin/sh\n" << broken.script << "\n";
  // The stream creates the file without execute permission, which running it from PATH needs.
  chmod(ffmpeg.c_str(), 0755);
  // The fake comes first so that it is found before a real ffmpeg; the system folders stay because
  // the scripts use head and cat.
  const std::string path_variable = tools + ":/usr/bin:/bin";
  const ChildEnd result = RunChild(
      {VGASHOW_PROGRAM, "--headless", "--keys", "100:esc", "--wav", directory.File("sound.wav"),
       "--opl-log", directory.File("song.vgm"), "--video", directory.File("show.mkv")},
      Environment{{"PATH", path_variable}});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(LineCount(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find(broken.says), std::string::npos) << result.err;
  EXPECT_GT(ReadWav(directory.File("sound.wav")).Seconds(), 0);
  const std::vector<uint8_t> log = ReadBytes(directory.File("song.vgm"));
  // Stops the test before back() on an empty log, which would be undefined. 0x66 is the VGM
  // command that ends the sound data.
  ASSERT_GT(log.size(), 0x80u);
  EXPECT_EQ(log.back(), 0x66) << "the log is finished";
}

// The first two scripts stop reading early, one at once and one after 50,000,000 bytes of
// descriptor 3. The third drains descriptors 3 and 4 side by side, so that neither fills up while
// the other is read, and fails only through its exit status. That status is known only at the end,
// hence the other message; the program's own exit code is 1 all the same.
INSTANTIATE_TEST_SUITE_P(
    , BrokenFfmpeg,
    testing::Values(BrokenFfmpegCase{"EndsAtOnce", "exit 1", "ffmpeg stopped taking the video"},
                    BrokenFfmpegCase{"EndsMidway", "head -c 50000000 <&3 >/dev/null",
                                     "ffmpeg stopped taking the video"},
                    BrokenFfmpegCase{"FailsAtTheEnd",
                                     "cat <&4 >/dev/null & cat <&3 >/dev/null; wait; exit 3",
                                     "ffmpeg could not make the video"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
