// What the program refuses before it runs, leaving every file as it was, and how a recording
// that cannot be written ends the run: exit 1, one line, what was written kept valid.
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

using support::ChildEnd;
using support::ReadBytes;
using support::RunChild;

// A scratch directory whose small file system, when one was mounted, goes with it.
class Scratch {
 public:
  ~Scratch() { umount2(directory_.File("small").c_str(), MNT_DETACH); }
  std::string operator/(const std::string& name) const { return directory_.File(name); }
  const fs::path& path() const { return directory_.path(); }

 private:
  support::ScratchDirectory directory_;
};

size_t LineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Every file under the directory with its contents.
std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& directory) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    if (!entry.is_regular_file() || entry.is_symlink()) {
      files.emplace_back(entry.path().string(), "(not a file)");
      continue;
    }
    const auto bytes = ReadBytes(entry.path().string());
    files.emplace_back(entry.path().string(), std::string(bytes.begin(), bytes.end()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// What the program marks its PNG files with is all that tells its frames from others'.
void WriteEarlierFrame(const std::string& path) {
  std::ofstream(path) << "\x89PNG\r\n\x1a\n" << std::string("tEXtSoftware\0vgashow", 20);
}

struct RefusedStart {
  const char* name;
  // "@name" stands for a file in the scratch directory.
  std::vector<std::string> options;
  const char* says;
};

class RefusedStartTest : public testing::TestWithParam<RefusedStart> {};

// The fixture holds an earlier recording, a stream, a frames directory with a frame and a link.
TEST_P(RefusedStartTest, SaysWhyInOneLineAndChangesNoFile) {
  Scratch scratch;
  std::ofstream(scratch / "old.txt") << "old\n";
  std::ofstream(scratch / "old.vgm") << "an earlier log";
  fs::copy_file(VGASHOW_STREAM_FILE, scratch / "d.bin");
  fs::create_directory(scratch / "fr");
  WriteEarlierFrame(scratch / "fr/000001.png");
  fs::create_symlink(scratch / "old.txt", scratch / "link.wav");
  const auto before = Snapshot(scratch.path());
  std::vector<std::string> command{VGASHOW_PROGRAM};
  for (const std::string& option : GetParam().options) {
    command.push_back(option.starts_with("@") ? scratch / option.substr(1) : option);
  }
  const ChildEnd result = RunChild(command);
  EXPECT_EQ(result.code, 2) << result.err;
  EXPECT_EQ(LineCount(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
  EXPECT_EQ(Snapshot(scratch.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    , RefusedStartTest,
    testing::Values(
        RefusedStart{"TextDumpOverTheData",
                     {"--headless", "--data", "@d.bin", "--text-dump", "@d.bin"},
                     "the file the media are read from"},
        RefusedStart{"LogOverTheData",
                     {"--headless", "--data", "@old.vgm", "--opl-log", "@old.vgm"},
                     "the file the media are read from"},
        RefusedStart{"SoundAndVideoInOneFile",
                     {"--headless", "--wav", "@v.mkv", "--video", "@v.mkv"},
                     "both name"},
        RefusedStart{"SoundAtAFrameName",
                     {"--headless", "--overwrite", "--frames", "@fr", "--wav", "@fr/000002.png"},
                     "a name the frames in"},
        RefusedStart{
            "EarlierFramesWithoutOverwrite", {"--headless", "--frames", "@fr"}, "add --overwrite"},
        RefusedStart{"RefusedVideoKeepsTheTextDump",
                     {"--headless", "--overwrite", "--fps", "0", "--text-dump", "@old.txt",
                      "--video", "@x.mkv"},
                     "--video needs --fps"},
        RefusedStart{
            "MissingVideoDirectoryKeepsTheLog",
            {"--headless", "--overwrite", "--opl-log", "@old.vgm", "--video", "/nonexistent/x.mkv"},
            "/nonexistent"},
        RefusedStart{"OptionTakenAsAFileName",
                     {"--headless", "--wav", "--no-sound"},
                     "--wav needs a value FILE before --no-sound"},
        RefusedStart{"SoundWithoutTheSynthesiser",
                     {"--headless", "--no-sound", "--wav", "@x.wav"},
                     "contradict"},
        RefusedStart{"LogWithoutTheSynthesiser",
                     {"--headless", "--no-sound", "--opl-log", "@x.vgm"},
                     "contradict"},
        RefusedStart{"TextDumpInTheWindow", {"--text-dump", "@x.txt"}, "add --headless"},
        RefusedStart{"ScaleWithoutAWindow", {"--headless", "--scale", "2"}, "--scale"},
        RefusedStart{"LinkToAFile", {"--headless", "--wav", "@link.wav"}, "symbolic link"},
        RefusedStart{"DirectoryAsSound", {"--headless", "--wav", "@fr"}, "is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Outputs thrown away share the null device without harm, as a benchmark or a check of the exit
// code does.
TEST(DiscardedOutputs, MayAllGoToTheNullDevice) {
  const ChildEnd discarded = RunChild({VGASHOW_PROGRAM, "--headless", "--keys", "100:esc", "--wav",
                                       "/dev/null", "--frame-digests", "/dev/null"});
  EXPECT_EQ(discarded.code, 0) << discarded.err;
  EXPECT_EQ(discarded.err, "");
}

struct FullDisk {
  const char* name;
  std::vector<std::string> options;
  const char* file;
  // The file's own account of its length, checked against its size.
  size_t (*claimed_bytes)(const std::vector<uint8_t>& bytes);
};

class FullDiskTest : public testing::TestWithParam<FullDisk> {};

// A 200 KB file system takes the first second or so of each recording.
TEST_P(FullDiskTest, EndsWithExit1AndOneLineAndKeepsAValidFile) {
  Scratch scratch;
  fs::create_directory(scratch / "small");
  if (mount("tmpfs", (scratch / "small").c_str(), "tmpfs", 0, "size=200k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  }
  std::vector<std::string> command{VGASHOW_PROGRAM, "--headless", "--seed", "1"};
  for (const std::string& option : GetParam().options) {
    command.push_back(option.starts_with("@") ? scratch / option.substr(1) : option);
  }
  const ChildEnd result = RunChild(command);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(LineCount(result.err), 1u) << result.err;
  const std::string file = scratch / GetParam().file;
  EXPECT_NE(result.err.find(file), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("No space left on device"), std::string::npos);
  if (GetParam().claimed_bytes) {
    const auto bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(GetParam().claimed_bytes(bytes), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    , FullDiskTest,
    testing::Values(FullDisk{"Wav",
                             {"--wav", "@small/x.wav"},
                             "small/x.wav",
                             [](const std::vector<uint8_t>& b) -> size_t {
                               return support::LittleEndian32At(b, 40) + 44;
                             }},
                    FullDisk{
                        "Frames", {"--fps", "0", "--frames", "@small/fr"}, "small/fr/", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
