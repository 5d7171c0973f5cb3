// Both programs' outputs under one rule: never a file the run reads, whatever name it goes by;
// a pipe or a device written and nothing else done to it; vgashow-make's outputs all written or
// none; a standard output that takes nothing is a failure; a frames directory holds one run.
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "image/png_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/small_disk_scratch.h"

namespace {

namespace fs = std::filesystem;

using support::ChildEnd;
using support::LineCount;
using Scratch = support::SmallDiskScratch;

// What each name under the directory is, and what a file holds.
std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& directory) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    const fs::file_status status = entry.symlink_status();
    std::string what;
    if (fs::is_symlink(status)) {
      what = "link to " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      what = support::ReadWholeFile(entry.path().string());
    } else {
      what = "kind " + std::to_string(static_cast<int>(status.type()));
    }
    entries.emplace_back(entry.path().string(), what);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A bash script, `@name` standing for the scratch directory's file, $B for vgashow and $M for
// vgashow-make.
ChildEnd RunScript(const Scratch& scratch, std::string script,
                   support::Environment environment = {}) {
  for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at)) {
    const size_t end = script.find_first_of(" ;|&<>'", at);
    script.replace(at, end - at, scratch / script.substr(at + 1, end - at - 1));
  }
  environment.emplace_back("B", VGASHOW_PROGRAM);
  environment.emplace_back("M", VGASHOW_MAKE);
  return support::RunChild({"/bin/bash", "-c", script}, environment);
}

const char kSong[] =
    "tempo 60\nbar 96\ninstrument lead 21 21 1A 00 F2 F2 54 54 00 00 06\n"
    "track 1 lead volume 9\n c4:q e4:q\nend\n";

// Inputs of both programs, and other names for them: song.txt with a hard link and a symbolic
// link to it, the same for the stream d.bin, a picture title.png, an earlier output old.bin and
// a link to it; a folder with a file of the user's, one with a folder at a preview's name.
void MakeInputs(const Scratch& scratch) {
  std::ofstream(scratch / "song.txt") << kSong;
  fs::create_hard_link(scratch / "song.txt", scratch / "hard.txt");
  fs::create_symlink(scratch / "song.txt", scratch / "soft.txt");
  fs::copy_file(VGASHOW_STREAM_FILE, scratch / "d.bin");
  fs::create_hard_link(scratch / "d.bin", scratch / "hardd.bin");
  fs::create_symlink(scratch / "d.bin", scratch / "softd.bin");
  std::vector<uint8_t> rgb(64 * 40 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 13);
  ASSERT_TRUE(image::WriteRgbPng(scratch / "title.png", rgb.data(), 64, 40));
  std::ofstream(scratch / "old.bin") << "an earlier stream";
  fs::create_symlink(scratch / "old.bin", scratch / "lnk.bin");
  fs::create_directories(scratch / "taken");
  std::ofstream(scratch / "taken/notes.txt") << "the user's own";
  fs::create_directories(scratch / "nested/title.png");
}

struct Refused {
  const char* name;
  const char* script;
  const char* says;
};

class RefusedOutputTest : public testing::TestWithParam<Refused> {};

// Refused with one line, exit 2, every file as it was, --overwrite or not.
TEST_P(RefusedOutputTest, SaysWhyInOneLineAndChangesNoFile) {
  Scratch scratch;
  MakeInputs(scratch);
  const auto before = Snapshot(scratch.path());
  const ChildEnd result = RunScript(scratch, GetParam().script);
  EXPECT_EQ(result.code, 2) << result.err;
  EXPECT_EQ(LineCount(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
  EXPECT_EQ(Snapshot(scratch.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    , RefusedOutputTest,
    testing::Values(
        Refused{"MakeOverItsSong", "$M --song @song.txt -o @song.txt --overwrite",
                "song.txt is the file --song reads; give it its own file"},
        Refused{"MakeOverAHardLinkToItsSong", "$M --song @song.txt -o @hard.txt --overwrite",
                "is the file --song reads"},
        Refused{"MakeReadingItsSongThroughALink", "$M --song @soft.txt -o @song.txt --overwrite",
                "is the file --song reads"},
        Refused{"MakeSongOutOverAHardLinkToItsSong",
                "$M --song @song.txt --song-out @hard.txt -o @x.bin --overwrite",
                "hard.txt is the file --song reads"},
        Refused{"MakeProgramOverItsPicture", "$M --title @title.png --program @title.png",
                "is the file --title reads"},
        Refused{"MakePreviewsOverItsPicture", "$M --title @title.png --preview @. --overwrite",
                "title.png is the file --title reads; give --preview a folder of its own"},
        Refused{"MakeThroughALinkToAFile", "$M --song @song.txt -o @lnk.bin --overwrite",
                "lnk.bin: it is a symbolic link"},
        Refused{"MakeIntoAFolderThatHoldsFiles", "$M --preview @taken",
                "it holds files already; add --overwrite"},
        Refused{"MakeOverAFolderAtAPreviewsName", "$M --preview @nested --overwrite",
                "nested/title.png is a directory; move it away"},
        Refused{"MakeAFolderOverAFile", "$M --preview @title.png --overwrite",
                "it exists and is not a directory"},
        Refused{"MakeAFolderInNoFolder", "$M --preview @nowhere/previews",
                "nowhere does not exist"},
        Refused{"ShowOverAHardLinkToItsData",
                "$B --headless --data @d.bin --wav @hardd.bin --overwrite",
                "the file the media are read from"},
        Refused{"ShowReadingItsDataThroughALink",
                "$B --headless --data @softd.bin --opl-log @d.bin --overwrite",
                "the file the media are read from"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program it copies and the page it copies are inputs of vgashow-make too; copies of both
// programs are run, so that a fault harms only the copies.
TEST(RefusedOutput, MakeKeepsTheProgramAndThePageItCopies) {
  Scratch scratch;
  MakeInputs(scratch);
  fs::copy_file(VGASHOW_PROGRAM, scratch / "vgashow");
  fs::copy_file(VGASHOW_MAKE, scratch / "vgashow-make");
  fs::create_directory(scratch / "built");
  std::ofstream(scratch / "built/index.html") << "<p>";
  std::ofstream(scratch / "built/vgashow.js") << "js";
  const auto before = Snapshot(scratch.path());
  const support::Environment page{{"VGASHOW_PAGE_DIR", scratch / "built"}};
  for (const auto& [outputs, says] :
       {std::pair{std::vector<std::string>{"--program", scratch / "vgashow"},
                  "is the program --program copies"},
        std::pair{std::vector<std::string>{"--page", scratch / "built"},
                  "is a file of the page --page copies"}}) {
    std::vector<std::string> command{scratch / "vgashow-make", "--song", scratch / "song.txt",
                                     "--overwrite"};
    command.insert(command.end(), outputs.begin(), outputs.end());
    const ChildEnd result = support::RunChild(command, page);
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(LineCount(result.err), 1u) << result.err;
    EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
  }
  EXPECT_EQ(Snapshot(scratch.path()), before);
}

struct Streamed {
  const char* name;
  const char* script;
  // Whether @got receives what was written.
  bool received;
};

class StreamOutputTest : public testing::TestWithParam<Streamed> {};

// A device, a named pipe and a link to the standard output are written, with --overwrite or
// not, and stay what they were.
TEST_P(StreamOutputTest, IsWrittenAndStaysWhatItWas) {
  Scratch scratch;
  std::ofstream(scratch / "song.txt") << kSong;
  if (mknod((scratch / "mynull").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device here: " << std::strerror(errno);
  }
  ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/stdout", scratch / "out");
  const ChildEnd result = RunScript(scratch, GetParam().script);
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(scratch / "mynull")));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(scratch / "fifo")));
  ASSERT_TRUE(fs::is_symlink(fs::symlink_status(scratch / "out")));
  EXPECT_EQ(fs::read_symlink(scratch / "out"), "/dev/stdout");
  if (GetParam().received) {
    EXPECT_GT(fs::file_size(scratch / "got"), 1000u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    , StreamOutputTest,
    testing::Values(
        Streamed{"MakeToADevice", "$M --song @song.txt -o @mynull --overwrite", false},
        Streamed{"MakeSongOutToADevice",
                 "$M --song @song.txt --song-out @mynull --overwrite -o @x.bin", false},
        Streamed{"ShowToADevice", "$B --headless --keys 100:esc --wav @mynull --overwrite", false},
        Streamed{"MakeToAPipe",
                 "timeout 20 cat @fifo >@got & $M --song @song.txt -o @fifo --overwrite; "
                 "r=$?; wait; exit $r",
                 true},
        Streamed{"ShowToAPipe",
                 "timeout 20 cat @fifo >@got & $B --headless --keys 100:esc --wav @fifo "
                 "--overwrite; r=$?; wait; exit $r",
                 true},
        Streamed{"MakeToTheStandardOutput",
                 "$M --song @song.txt -o @out --overwrite | cat >@got; exit ${PIPESTATUS[0]}",
                 true},
        Streamed{"MakeProgramToTheStandardOutput",
                 "$M --song @song.txt --program @out | cat >@got; exit ${PIPESTATUS[0]}", true},
        Streamed{"ShowToTheStandardOutput",
                 "$B --headless --keys 100:esc --wav @out --overwrite | cat >@got; "
                 "exit ${PIPESTATUS[0]}",
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

class PrintTest : public testing::TestWithParam<const char*> {};

// What a script reading --help or --version gets is all of it, or the run fails.
TEST_P(PrintTest, AStandardOutputThatTakesNothingIsAFailureOfOneLine) {
  Scratch scratch;
  const ChildEnd result = RunScript(scratch, GetParam());
  EXPECT_EQ(result.code, 1) << result.err;
  EXPECT_EQ(LineCount(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find("cannot write to the standard output: No space left on device"),
            std::string::npos)
      << result.err;
}

INSTANTIATE_TEST_SUITE_P(, PrintTest,
                         testing::Values("$B --help >/dev/full", "$B --version >/dev/full",
                                         "$M --help >/dev/full", "$M --version >/dev/full"),
                         [](const auto& info) {
                           std::string name = info.param[1] == 'B' ? "Show" : "Make";
                           name += std::string(info.param).find("help") != std::string::npos
                                       ? "Help"
                                       : "Version";
                           return name;
                         });

struct FullDisk {
  const char* name;
  const char* script;
  // The output the line names.
  const char* names;
};

class MakeFullDiskTest : public testing::TestWithParam<FullDisk> {};

// A 200 KB file system holds part of what is asked for: the line names the output, and the
// file system is left as it was, an earlier page in it whole.
TEST_P(MakeFullDiskTest, WritesNothingAndSaysSo) {
  Scratch scratch;
  std::ofstream(scratch / "song.txt") << kSong;
  fs::create_directory(scratch / "built");
  for (const char* name :
       {"index.html", "vgashow.js", "vgashow.wasm", "page.js", "a", "b", "c", "d", "e", "f", "g"}) {
    std::ofstream(scratch / ("built/" + std::string(name))) << std::string(20000, name[0]);
  }
  fs::create_directory(scratch / "small");
  if (mount("tmpfs", (scratch / "small").c_str(), "tmpfs", 0, "size=200k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  }
  fs::create_directory(scratch / "small/old");
  std::ofstream(scratch / "small/old/index.html") << "an earlier page";
  std::ofstream(scratch / "small/old/notes.txt") << "the user's own";
  const auto before = Snapshot(scratch / "small");
  const ChildEnd result =
      RunScript(scratch, GetParam().script, {{"VGASHOW_PAGE_DIR", scratch / "built"}});
  EXPECT_EQ(result.code, 1) << result.err;
  EXPECT_EQ(LineCount(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find(scratch / GetParam().names), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("No space left on device; nothing was written"), std::string::npos)
      << result.err;
  EXPECT_EQ(Snapshot(scratch / "small"), before);
  EXPECT_EQ(result.out, "") << "the names left beside the page";
}

INSTANTIATE_TEST_SUITE_P(
    , MakeFullDiskTest,
    testing::Values(
        FullDisk{"Page", "$M --song @song.txt --page @small/page", "small/page"},
        FullDisk{"Previews", "$M --preview @small/previews", "small/previews"},
        FullDisk{"PageOverAnEarlierOne", "$M --page @small/old --overwrite", "small/old"},
        FullDisk{"StreamBesideAPage",
                 "$M -o @small/show.bin --page @small/page --preview @small/page", "small/"},
        // The device fails once the files are ready and before they are in place.
        FullDisk{"PageBesideAFullDevice",
                 "$M --page @built2 -o /dev/full; r=$?; ls -A @built2 2>/dev/null; "
                 "ls -A @ | grep -v -x -e built -e song.txt -e small; exit $r",
                 "/dev/full"}),
    [](const auto& info) { return std::string(info.param.name); });

// Asked to end while a named pipe nobody reads holds it, vgashow-make puts nothing in place and
// leaves nothing beside the names.
TEST(InterruptedMake, WritesNothingAndSaysSo) {
  Scratch scratch;
  std::ofstream(scratch / "song.txt") << kSong;
  ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
  const auto before = Snapshot(scratch.path());
  support::ChildProcess make;
  ASSERT_TRUE(make.Start({VGASHOW_MAKE, "--song", scratch / "song.txt", "-o", scratch / "fifo",
                          "--program", scratch / "show", "--preview", scratch / "previews"}));
  ASSERT_TRUE(make.WaitUntilCatching(SIGINT, 20));
  make.Signal(SIGINT);
  const ChildEnd result = make.Wait(20);
  EXPECT_EQ(result.code, 255) << result.err;
  EXPECT_EQ(LineCount(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find("interrupted; nothing was written"), std::string::npos) << result.err;
  EXPECT_EQ(Snapshot(scratch.path()), before);
}

// True once a run holds `directory` as its frames directory.
bool HeldByARun(const std::string& directory) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
      const bool held = flock(descriptor, LOCK_SH | LOCK_NB) != 0;
      close(descriptor);
      if (held) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class SecondRunTest : public testing::TestWithParam<bool> {};

// A run into a new frames directory, held at its text dump by a named pipe nobody reads, and a
// second run into the same directory, --overwrite or not: the second is refused and changes
// nothing; once the first has ended, a run may go there again.
TEST_P(SecondRunTest, IntoAFramesDirectoryInUseIsRefused) {
  Scratch scratch;
  ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
  support::ChildProcess first;
  ASSERT_TRUE(first.Start({VGASHOW_PROGRAM, "--headless", "--fps", "0", "--no-sound", "--frames",
                           scratch / "fr", "--text-dump", scratch / "fifo"}));
  ASSERT_TRUE(first.WaitUntilCatching(SIGTERM, 20));
  EXPECT_TRUE(HeldByARun(scratch / "fr"));
  std::vector<std::string> second{VGASHOW_PROGRAM, "--headless", "--fps",       "0",
                                  "--no-sound",    "--frames",   scratch / "fr"};
  if (GetParam()) second.push_back("--overwrite");
  const auto before = Snapshot(scratch / "fr");
  const ChildEnd refused = support::RunChild(second);
  EXPECT_EQ(refused.code, 2) << refused.err;
  EXPECT_EQ(LineCount(refused.err), 1u) << refused.err;
  EXPECT_NE(refused.err.find("another run is writing frames there"), std::string::npos)
      << refused.err;
  EXPECT_EQ(Snapshot(scratch / "fr"), before);
  first.Signal(SIGTERM);
  first.Wait();
  second.push_back("--overwrite");
  second.insert(second.end(), {"--keys", "50:esc"});
  const ChildEnd after = support::RunChild(second);
  EXPECT_EQ(after.code, 0) << after.err;
}

INSTANTIATE_TEST_SUITE_P(, SecondRunTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Overwrite" : "New"; });

// What the program marks its PNG files with is all that tells its frames from others'.
void WriteEarlierFrame(const std::string& path) {
  std::ofstream(path) << "\x89PNG\r\n\x1a\n" << std::string("tEXtSoftware\0vgashow", 20);
}

// A shorter run over a longer one leaves what the shorter run leaves in a new directory, its
// own last frame and text screen included, and nothing of the longer one.
TEST(OverwrittenFrames, AreExactlyTheNewRunsFramesAndTextScreens) {
  Scratch scratch;
  const std::vector<std::string> run{VGASHOW_PROGRAM, "--headless", "--seed",    "1",
                                     "--fps",         "0",          "--no-sound"};
  auto with = [&run](std::vector<std::string> more) {
    more.insert(more.begin(), run.begin(), run.end());
    return more;
  };
  ASSERT_EQ(support::RunChild(with({"--frames", scratch / "fr"})).code, 0);
  WriteEarlierFrame(scratch / "fr/text-000004.png");
  WriteEarlierFrame(scratch / "fr/099999.png");
  // The new directory's run without --overwrite, which would remove the same from both.
  const std::vector<std::string> over{"--keys", "200:esc", "--overwrite", "--frames",
                                      scratch / "fr"};
  const std::vector<std::string> fresh{"--keys", "200:esc", "--frames", scratch / "fresh"};
  const ChildEnd overwritten = support::RunChild(with(over));
  ASSERT_EQ(overwritten.code, 0) << overwritten.err;
  EXPECT_NE(overwritten.err.find("removed"), std::string::npos) << overwritten.err;
  ASSERT_EQ(support::RunChild(with(fresh)).code, 0);
  auto names = [](const fs::path& directory) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [path, bytes] : Snapshot(directory))
      files.emplace_back(fs::path(path).filename().string(), bytes);
    return files;
  };
  const auto expected = names(scratch / "fresh");
  ASSERT_GT(expected.size(), 100u);
  EXPECT_EQ(names(scratch / "fr"), expected);
}

}  // namespace
