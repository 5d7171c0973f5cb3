// What the program refuses before it runs, leaving every file as it was, and how a recording
// that cannot be written ends the run: exit 1, one line, what was written kept valid.
#include <elf.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/small_disk_scratch.h"

namespace {

namespace fs = std::filesystem;

using support::ChildEnd;
using support::LineCount;
using Scratch = support::SmallDiskScratch;
using support::ReadBytes;
using support::RunChild;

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

// The fixture holds earlier recordings (one read-only), a stream, a frames directory with a
// frame and a link, a dangling link, and frames directories with things in the frames' names
// that are not this program's frames.
TEST_P(RefusedStartTest, SaysWhyInOneLineAndChangesNoFile) {
  Scratch scratch;
  std::ofstream(scratch / "old.txt") << "old\n";
  fs::permissions(scratch / "old.txt", fs::perms::owner_read | fs::perms::group_read);
  std::ofstream(scratch / "old.vgm") << "an earlier log";
  std::ofstream(scratch / "precious.mp4") << "a video of its own";
  fs::copy_file(VGASHOW_STREAM_FILE, scratch / "d.bin");
  fs::create_directory(scratch / "fr");
  WriteEarlierFrame(scratch / "fr/000001.png");
  fs::create_symlink(scratch / "old.txt", scratch / "link.wav");
  fs::create_symlink(scratch / "nowhere", scratch / "dang");
  fs::create_directory(scratch / "of");
  for (const char* directory : {"foreign", "linked", "piped", "nested", "data"}) {
    fs::create_directory(scratch / directory);
  }
  std::ofstream(scratch / "foreign/999999.png") << "plain text";
  std::ofstream(scratch / "foreign/text-000099.png") << "plain text";
  fs::create_symlink(scratch / "old.txt", scratch / "linked/000010.png");
  ASSERT_EQ(mkfifo((scratch / "piped/000001.png").c_str(), 0600), 0);
  fs::create_directory(scratch / "nested/000010.png");
  fs::copy_file(VGASHOW_STREAM_FILE, scratch / "data/000005.png");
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
        RefusedStart{"DirectoryAsSound", {"--headless", "--wav", "@fr"}, "is a directory"},
        // Pipes and devices open first: a failing one refuses the start before any file is
        // made or truncated, or ffmpeg started.
        RefusedStart{
            "FullDeviceKeepsTheVideo",
            {"--headless", "--overwrite", "--video", "@precious.mp4", "--wav", "/dev/full"},
            "cannot write the sound file /dev/full: No space left on device"},
        RefusedStart{"FullDeviceMakesNoLogOrDirectory",
                     {"--headless", "--opl-log", "@of/x.vgm", "--frames", "@of/newdir", "--wav",
                      "/dev/full"},
                     "No space left on device"},
        RefusedStart{"FramesBehindADanglingLink",
                     {"--headless", "--video", "@v.mp4", "--frames", "@dang/sub"},
                     "is a symbolic link to nothing"},
        // An existing file is replaced only with --overwrite, read-only or not.
        RefusedStart{"ExistingSound", {"--headless", "--wav", "@old.txt"}, "add --overwrite"},
        RefusedStart{"ExistingLog", {"--headless", "--opl-log", "@old.vgm"}, "add --overwrite"},
        RefusedStart{
            "ExistingDigests", {"--headless", "--frame-digests", "@old.txt"}, "add --overwrite"},
        RefusedStart{
            "ExistingTextDump", {"--headless", "--text-dump", "@old.txt"}, "add --overwrite"},
        RefusedStart{
            "ExistingVideo", {"--headless", "--video", "@precious.mp4"}, "add --overwrite"},
        // Only this program's frames are its to replace; anything else in their names is named.
        RefusedStart{"ForeignFileAtAFrameName",
                     {"--headless", "--overwrite", "--frames", "@foreign"},
                     "is a file this program did not write"},
        RefusedStart{"LinkAtAFrameName",
                     {"--headless", "--overwrite", "--frames", "@linked"},
                     "linked/000010.png is a symbolic link, not a frame"},
        RefusedStart{"PipeAtAFrameName",
                     {"--headless", "--frames", "@piped"},
                     "piped/000001.png is a named pipe, not a frame"},
        RefusedStart{"DirectoryAtAFrameName",
                     {"--headless", "--frames", "@nested"},
                     "nested/000010.png is a directory, not a frame"},
        RefusedStart{
            "TheDataAtAFrameName",
            {"--headless", "--overwrite", "--data", "@data/000005.png", "--frames", "@data"},
            "data/000005.png is a file this program did not write"}),
    [](const auto& info) { return std::string(info.param.name); });

// Outputs thrown away share the null device without harm, as a benchmark or a check of the exit
// code does.
TEST(DiscardedOutputs, MayAllGoToTheNullDevice) {
  const ChildEnd discarded = RunChild({VGASHOW_PROGRAM, "--headless", "--keys", "100:esc", "--wav",
                                       "/dev/null", "--frame-digests", "/dev/null"});
  EXPECT_EQ(discarded.code, 0) << discarded.err;
  EXPECT_EQ(discarded.err, "");
}

// A WAV whose header names all it holds.
bool WholeWav(const std::string& path) {
  const auto bytes = ReadBytes(path);
  return bytes.size() > 1000 && support::LittleEndian32At(bytes, 40) + 44 == bytes.size();
}

// Digest lines, each whole.
bool WholeLines(const std::string& path) {
  const auto bytes = ReadBytes(path);
  return bytes.size() > 1000 && bytes.back() == '\n';
}

// A video ffprobe reads to a duration, however it was cut.
bool PlayableVideo(const std::string& path) {
  const ChildEnd probe = RunChild(
      {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path});
  return probe.code == 0 && probe.err.empty() && std::atof(probe.out.c_str()) > 1.0;
}

struct FullDisk {
  const char* name;
  std::vector<std::string> options;
  const char* file;
  // Whether what the file holds is whole for its kind; none for a frames directory.
  bool (*whole)(const std::string& path);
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
  if (GetParam().whole) {
    EXPECT_TRUE(GetParam().whole(file));
  }
}

INSTANTIATE_TEST_SUITE_P(
    , FullDiskTest,
    testing::Values(FullDisk{"Wav", {"--wav", "@small/x.wav"}, "small/x.wav", WholeWav},
                    FullDisk{
                        "Frames", {"--fps", "0", "--frames", "@small/fr"}, "small/fr/", nullptr},
                    FullDisk{"FrameDigests",
                             {"--fps", "0", "--frame-digests", "@small/d.txt"},
                             "small/d.txt",
                             WholeLines},
                    // Fragmented MP4: what was written before the disk filled plays.
                    FullDisk{"Video", {"--video", "@small/v.mp4"}, "small/v.mp4", PlayableVideo}),
    [](const auto& info) { return std::string(info.param.name); });

// The program run under the shell's `limit`, in the scratch directory's names.
ChildEnd RunLimited(const Scratch& scratch, const std::string& limit,
                    const std::vector<std::string>& options) {
  std::string command = limit + "; exec " + VGASHOW_PROGRAM + " --headless";
  for (const std::string& option : options) {
    command += " '" + (option.starts_with("@") ? scratch / option.substr(1) : option) + "'";
  }
  return RunChild({"/bin/sh", "-c", command});
}

// Ends as a full disk does: exit 1, one line, the WAV whole if it was made, no empty frame
// left.
void ExpectEndedAsAFullDisk(const Scratch& scratch, const ChildEnd& result,
                            const std::vector<std::string>& said) {
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(LineCount(result.err), 1u) << result.err;
  EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&result](const std::string& words) {
    return result.err.find(words) != std::string::npos;
  })) << result.err;
  if (fs::exists(scratch / "a.wav")) {
    const auto bytes = ReadBytes(scratch / "a.wav");
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(support::LittleEndian32At(bytes, 40) + 44, bytes.size());
  }
  if (!fs::exists(scratch / "fr")) return;
  for (const auto& frame : fs::directory_iterator(scratch / "fr")) {
    EXPECT_GT(fs::file_size(frame.path()), 0u) << frame.path();
  }
}

// A file grown past the size limit is a write that fails (EFBIG), not a death by SIGXFSZ.
TEST(Limits, AFileSizeLimitEndsTheRunAsAFullDiskDoes) {
  Scratch scratch;
  const ChildEnd result = RunLimited(scratch, "ulimit -f 100", {"--wav", "@a.wav"});
  ExpectEndedAsAFullDisk(scratch, result, {"File too large"});
}

// An address space with room for the run but not for the frame threads' stacks (8 MB each):
// the frames are encoded on the threads there is room for, every one of them written.
TEST(Limits, AnAddressSpaceWithoutRoomForTheFrameThreadsWritesEveryFrameOnFewer) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than any such limit";
#endif
  Scratch scratch;
  const ChildEnd result = RunLimited(
      scratch, "ulimit -v 20000", {"--no-sound", "--fps", "0", "--jobs", "4", "--frames", "@fr"});
  ASSERT_EQ(result.code, 0) << result.err;
  size_t frames = 0;
  for (const auto& frame : fs::directory_iterator(scratch / "fr"))
    frames += frame.is_regular_file();
  EXPECT_GT(frames, 2900u);
}

// The address space the program's own segments take: with less, the kernel cannot start it.
uint64_t LoadedKilobytes(const std::string& program) {
  std::ifstream file(program, std::ios::binary);
  Elf64_Ehdr header{};
  file.read(reinterpret_cast<char*>(&header), sizeof header);
  uint64_t bytes = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    file.seekg(static_cast<std::streamoff>(header.e_phoff + uint64_t{header.e_phentsize} * i));
    file.read(reinterpret_cast<char*>(&segment), sizeof segment);
    if (segment.p_type == PT_LOAD) bytes += segment.p_memsz;
  }
  return bytes / 1024;
}

// The tightest address space the program loads in leaves it too little for the run, wherever
// the allocation fails: in the machine's blocks, the library's, or the C++ runtime's.
TEST(Limits, TooLittleMemoryEndsTheRunAsAFullDiskDoes) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than any such limit";
#endif
  constexpr int kLoaderCannotMap = 127;
  // From its own segments and a megabyte for the loader and the first stack pages up.
  const int least = static_cast<int>(LoadedKilobytes(VGASHOW_PROGRAM)) + 1024;
  for (int kilobytes = least; kilobytes < 400000; kilobytes += 500) {
    Scratch scratch;
    const ChildEnd result = RunLimited(scratch, "ulimit -v " + std::to_string(kilobytes),
                                       {"--wav", "@a.wav", "--frames", "@fr", "--fps", "0"});
    if (result.code == kLoaderCannotMap) continue;
    SCOPED_TRACE(kilobytes);
    ExpectEndedAsAFullDisk(scratch, result, {"out of memory", "Cannot allocate memory"});
    return;
  }
  FAIL() << "the program never loaded";
}

// A bash script, `@name` standing for the scratch directory's file and $B for the program.
ChildEnd RunScript(const Scratch& scratch, std::string script,
                   support::Environment environment = {}) {
  for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at)) {
    const size_t end = script.find_first_of(" ;|<>'", at);
    script.replace(at, end - at, scratch / script.substr(at + 1, end - at - 1));
  }
  environment.emplace_back("B", VGASHOW_PROGRAM);
  return RunChild({"/bin/bash", "-c", script}, environment);
}

struct TrueLine {
  const char* name;
  const char* script;
  int code;
  const char* says;
  // Words a false line used to say.
  const char* never;
};

class TrueLineTest : public testing::TestWithParam<TrueLine> {};

// What the line says of a recording is what happened to it: a pipe's reader may have taken
// less than it was sent, and a device is never removed.
TEST_P(TrueLineTest, SaysWhatHappened) {
  Scratch scratch;
  fs::create_symlink("/dev/full", scratch / "full.dro");
  const ChildEnd result = RunScript(scratch, GetParam().script);
  EXPECT_EQ(result.code, GetParam().code) << result.err;
  EXPECT_EQ(LineCount(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(GetParam().never), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    , TrueLineTest,
    testing::Values(
        TrueLine{"SoundToAReaderThatLeaves",
                 "$B --headless --wav /dev/stdout | head -c 1000 >/dev/null; exit ${PIPESTATUS[0]}",
                 1, "it was sent the first", "are kept"},
        TrueLine{"LogToAFullDevice", "$B --headless --keys 100:esc --opl-log @full.dro", 1,
                 "it took nothing", "removed"}),
    [](const auto& info) { return std::string(info.param.name); });

// A log whose header cannot be rewritten in place, through a link to the standard output that
// is a pipe, is held and written whole at the end.
TEST(PipedLog, IsWrittenWholeAtTheEnd) {
  Scratch scratch;
  fs::create_symlink("/dev/stdout", scratch / "out.vgm");
  const ChildEnd result =
      RunScript(scratch, "$B --headless --keys 100:esc --opl-log @out.vgm | cat >@piped.vgm");
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const auto bytes = ReadBytes(scratch / "piped.vgm");
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(support::LittleEndian32At(bytes, 0x04) + 4, bytes.size());
  EXPECT_GT(support::LittleEndian32At(bytes, 0x18), 44100u * 10) << "its samples, all of them";
  EXPECT_EQ(bytes.back(), 0x66) << "the end command";
}

struct ClosedStream {
  const char* name;
  // The bash words that close the stream before the program starts.
  const char* closing;
  const char* script;
};

class ClosedStreamTest : public testing::TestWithParam<ClosedStream> {};

// The parent left one of the standard streams closed: the next file opened must not take its
// place, for a message to land in the WAV, or ffmpeg's pipe to be taken for its input.
TEST_P(ClosedStreamTest, TakesNoFileForTheStandardStream) {
  Scratch scratch;
  // An earlier, longer capture, which the run says it removes; an ffmpeg that takes it all.
  ASSERT_EQ(RunScript(scratch, "$B --headless --fps 0 --no-sound --frames @fr >/dev/null").code, 0);
  fs::create_directory(scratch / "tools");
  std::ofstream(scratch / "tools/ffmpeg")
      << "#!/bin/sh\ncat <&4 >/dev/null & cat <&3 >/dev/null; wait\n";
  fs::permissions(scratch / "tools/ffmpeg", fs::perms::owner_all);
  const ChildEnd result =
      RunScript(scratch, std::string(GetParam().closing) + "; " + GetParam().script,
                support::Environment{{"PATH", scratch / "tools" + ":/usr/bin:/bin"}});
  EXPECT_EQ(result.code, 0) << result.Output();
  const auto bytes = ReadBytes(scratch / "a.wav");
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(support::LittleEndian32At(bytes, 40) + 44, bytes.size()) << "nothing but sound";
}

INSTANTIATE_TEST_SUITE_P(
    , ClosedStreamTest,
    testing::Values(
        ClosedStream{"Errors", "exec 2>&-",
                     "$B --headless --keys 100:esc --overwrite --frames @fr --wav @a.wav"},
        ClosedStream{"Input", "exec 0<&-",
                     "$B --headless --keys 100:esc --wav @a.wav --video @v.mkv"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
