// The program given broken media: every run still ends normally, silent where the song is
// lost, and (in the sanitizer build) without a read or write outside a buffer.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wav_reading.h"

namespace faults {
namespace {

using support::ChildEnd;
using support::ChildOptions;
using support::ChildProcess;
using support::Environment;
using support::ParseWav;
using support::ReadWholeFile;
using support::RunChild;
using support::ScratchDirectory;
using support::WavSound;
using support::WriteWholeFile;

// Where the blocks of the stored stream end: song, title, first and second wave, ribbon.
constexpr size_t kSongEnd = 2911;
constexpr size_t kTitleEnd = 11748;
constexpr size_t kFirstWaveEnd = 43165;
constexpr size_t kSecondWaveEnd = 74421;
constexpr size_t kStreamBytes = 81065;

struct BrokenStream {
  const char* name;
  // The stored stream cut to this many bytes.
  size_t kept;
  // The song is whole, so the run is not silent.
  bool song_plays;
};

const BrokenStream kCuts[] = {
    {"Empty", 0, false},
    {"InsideTheSongHeader", 50, false},
    {"InsideTheCounts", 101, false},
    {"InsideTheSecondInstrument", 103 + 19 + 7, false},
    {"InsideTheFirstTrackLength", 103 + 57 + 1, false},
    {"InsideTheSecondTrack", 103 + 57 + 2 + 820 + 2 + 600, false},
    {"OneByteShortOfTheSong", kSongEnd - 1, false},
    {"AtTheEndOfTheSong", kSongEnd, true},
    {"InsideTheTitle", kSongEnd + 4000, true},
    {"AtTheEndOfTheTitle", kTitleEnd, true},
    {"InsideTheFirstWavePicture", kTitleEnd + 15000, true},
    {"AtTheEndOfTheFirstWavePicture", kFirstWaveEnd, true},
    {"InsideTheSecondWavePicture", kFirstWaveEnd + 20000, true},
    {"AtTheEndOfTheSecondWavePicture", kSecondWaveEnd, true},
    {"InsideTheRibbonPicture", kSecondWaveEnd + 3000, true},
    {"InsideTheRibbonsEndToken", kStreamBytes - 2, true},
    {"Whole", kStreamBytes, true},
};

class StreamFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stream_ = ReadWholeFile(VGASHOW_STREAM_FILE);
    ASSERT_EQ(stream_.size(), kStreamBytes) << VGASHOW_STREAM_FILE;
  }

  // A low sample rate keeps the recording small; silence is silence at any rate.
  ChildEnd RunOn(const std::string& data_path) {
    return RunChild({VGASHOW_PROGRAM, "--headless", "--fps", "0", "--rate", "8000", "--overwrite",
                     "--wav", scratch_.File("run.wav"), "--data", data_path});
  }

  std::string Recording() const { return ReadWholeFile(scratch_.File("run.wav")); }

  // A stream too short to be the show's is said first, in one line, and the show still runs.
  static void ExpectNoStreamLine(const std::string& err) {
    EXPECT_TRUE(err.starts_with("vgashow: no media stream: ") ||
                err.starts_with("vgashow: the media stream is cut short: "))
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("--data build/default/assets/stream.bin"), std::string::npos) << err;
  }

  ScratchDirectory scratch_;
  std::string stream_;
};

TEST_F(StreamFaultTest, EveryCutStreamEndsNormallyAndIsSilentExactlyWhenTheSongIsCut) {
  for (const BrokenStream& cut : kCuts) {
    SCOPED_TRACE(cut.name);
    const std::string path = scratch_.File(cut.name);
    WriteWholeFile(path, stream_.substr(0, cut.kept));
    const ChildEnd end = RunOn(path);
    EXPECT_EQ(end.code, 0);
    if (cut.kept < kStreamBytes) {
      ExpectNoStreamLine(end.err);
    } else {
      EXPECT_EQ(end.err, "");
    }
    const WavSound sound = ParseWav(Recording());
    ASSERT_TRUE(sound.valid);
    EXPECT_EQ(sound.Silent(), !cut.song_plays);
  }
}

// The line names the block that is short and what the show does without it, and says the show
// runs black and silent only when it does.
TEST_F(StreamFaultTest, TheLineNamesTheShortBlock) {
  const std::string path = scratch_.File("short");
  WriteWholeFile(path, stream_.substr(0, kStreamBytes - 1));
  const ChildEnd end = RunOn(path);
  EXPECT_EQ(end.code, 0);
  ExpectNoStreamLine(end.err);
  EXPECT_NE(end.err.find("the ribbon picture lacks its last byte"), std::string::npos) << end.err;
  EXPECT_EQ(end.err.find("black and silent"), std::string::npos) << end.err;
  EXPECT_FALSE(ParseWav(Recording()).Silent());
}

TEST_F(StreamFaultTest, BadMagicsMakeASilentShowThatTheLineNames) {
  for (const std::string& magic :
       {std::string("FM9A"), std::string("fm9@"), std::string(4, '\0'), std::string("\x89PNG")}) {
    SCOPED_TRACE(magic);
    const std::string path = scratch_.File("bad-magic");
    WriteWholeFile(path, magic + stream_.substr(4));
    const ChildEnd end = RunOn(path);
    EXPECT_EQ(end.code, 0);
    EXPECT_TRUE(end.err.starts_with("vgashow: the song in " + path +
                                    " cannot be played (no song mark (FM9@) at its start): the "
                                    "song is not loaded, so the show runs silent"))
        << end.err;
    EXPECT_EQ(std::count(end.err.begin(), end.err.end(), '\n'), 1) << end.err;
    EXPECT_TRUE(ParseWav(Recording()).Silent());
  }
}

// A song block the loader refuses makes a silent show, whole or cut short after the song: the
// line says why and that the show runs silent, never that the song plays.
TEST_F(StreamFaultTest, ASongTheLoaderRefusesIsNamedAsSilent) {
  constexpr size_t kFirstTrackLength = 103 + 3 * 19;
  const struct {
    const char* name;
    size_t at;
    char byte;
    const char* reason;
  } refusals[] = {
      {"SixtyFiveInstruments", 100, 65, "(65 instruments where the show holds 64)"},
      {"TenTracks", 101, 10, "(10 tracks where the show plays 9)"},
      {"TempoEighteen", 102, 18, "(a tempo of 18 where the show plays 19 to 255 ticks per second)"},
      {"NoWholeEvents", kFirstTrackLength + 1,
       static_cast<char>(stream_[kFirstTrackLength + 1] + 1), "(track 1 is "},
      {"BadMark", 0, 'X', "(no song mark (FM9@) at its start)"},
  };
  for (const auto& refusal : refusals)
    for (const size_t kept : {kStreamBytes, kTitleEnd + 100}) {
      SCOPED_TRACE(std::string(refusal.name) + " in " + std::to_string(kept) + " bytes");
      std::string broken = stream_.substr(0, kept);
      broken[refusal.at] = refusal.byte;
      const std::string path = scratch_.File(refusal.name);
      WriteWholeFile(path, broken);
      const ChildEnd end = RunOn(path);
      EXPECT_EQ(end.code, 0);
      EXPECT_TRUE(end.err.starts_with("vgashow: the song in " + path + " cannot be played " +
                                      refusal.reason))
          << end.err;
      EXPECT_NE(end.err.find("the show runs silent"), std::string::npos) << end.err;
      EXPECT_EQ(end.err.find("plays whole"), std::string::npos) << end.err;
      EXPECT_EQ(std::count(end.err.begin(), end.err.end(), '\n'), 1) << end.err;
      EXPECT_TRUE(ParseWav(Recording()).Silent());
    }
}

// A made show's credits page comes after the five blocks; cut short, the show shows its own
// page, and says so. Bytes there that do not begin a page are no page.
TEST_F(StreamFaultTest, ACreditsPageCutShortIsSaidInOneLine) {
  const std::string page = "CR25" + std::string(4000, '\x07');
  const struct {
    const char* name;
    std::string after;
    bool said;
  } cases[] = {
      {"WholePage", page, false},
      {"PageCutInItsCells", page.substr(0, 104), true},
      {"PageLacksItsLastByte", page.substr(0, 4003), true},
      {"OnlyPartOfTheMark", "CR", true},
      {"NoPage", std::string(104, 'x'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratch_.File(c.name);
    WriteWholeFile(path, stream_ + c.after);
    const ChildEnd end = RunOn(path);
    EXPECT_EQ(end.code, 0);
    if (c.said) {
      EXPECT_EQ(end.err, "vgashow: the media stream's credits page is cut short: " + path +
                             " holds " + std::to_string(c.after.size()) +
                             " of its 4004 bytes; the show shows its own credits page in its "
                             "place (make the show again)\n");
    } else {
      EXPECT_EQ(end.err, "");
    }
    EXPECT_FALSE(ParseWav(Recording()).Silent());
  }
}

// Names come from the user: one that holds a terminal's commands is shown escaped.
TEST_F(StreamFaultTest, ADataFileNameIsShownSafely) {
  const std::string missing = scratch_.File("\x1B]0;PWNED\x07");
  const ChildEnd end = RunOn(missing);
  EXPECT_EQ(end.code, 2);
  EXPECT_EQ(end.err, "vgashow: cannot open the data file " + scratch_.path().string() +
                         "/\\x1B]0;PWNED\\x07: No such file or directory\n");
}

TEST_F(StreamFaultTest, AStreamWithBytesAfterItsLastBlockPlaysAsUsual) {
  const std::string path = scratch_.File("long");
  WriteWholeFile(path, stream_ + std::string(100000, '\xff'));
  const ChildEnd end = RunOn(path);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(end.err, "");
  EXPECT_FALSE(ParseWav(Recording()).Silent());
}

// Opened without waiting, so a FIFO nobody writes is refused instead of hanging the start.
TEST_F(StreamFaultTest, ADataFileThatIsNotARegularFileIsRefusedBeforeAnythingRuns) {
  const std::string fifo = scratch_.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path :
       {scratch_.path().string(), fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    const ChildEnd end = RunOn(path);
    EXPECT_EQ(end.code, 2);
    EXPECT_EQ(end.err, "vgashow: the data file " + path +
                           " is not a regular file; give --data the stream file "
                           "(build/default/assets/stream.bin)\n");
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("run.wav"))) << "the run started";
  }
}

TEST_F(StreamFaultTest, AMissingDataFileIsRefusedInOneLineBeforeAnythingRuns) {
  const std::string missing = scratch_.File("no-such-file");
  const ChildEnd end = RunOn(missing);
  EXPECT_EQ(end.code, 2);
  EXPECT_EQ(end.err,
            "vgashow: cannot open the data file " + missing + ": No such file or directory\n");
  EXPECT_EQ(ReadWholeFile(scratch_.File("run.wav")), "");
}

// The linked image before the stream is appended: its own file ends where the data would
// start, so every read delivers nothing.
TEST_F(StreamFaultTest, TheProgramWithoutItsAppendedStreamRunsASilentShow) {
  const ChildEnd end = RunChild({VGASHOW_IMAGE, "--headless", "--fps", "0", "--rate", "8000",
                                 "--wav", scratch_.File("run.wav")});
  EXPECT_EQ(end.code, 0);
  ExpectNoStreamLine(end.err);
  EXPECT_TRUE(ParseWav(Recording()).Silent());
}

// The program's own file cut short, run as itself: it finds its stream through its own path. A
// program made before the stream had a section of its own carries it after its image.
TEST_F(StreamFaultTest, AProgramFileCutShortRunsOnWhatItHolds) {
  const std::string program = ReadWholeFile(VGASHOW_IMAGE) + stream_;
  const size_t image_bytes = program.size() - kStreamBytes;
  const BrokenStream cuts[] = {{"InsideTheSongHeader", 50, false},
                               {"InsideTheTitle", kSongEnd + 4000, true},
                               {"InsideTheRibbonPicture", kSecondWaveEnd + 3000, true}};
  for (const BrokenStream& cut : cuts) {
    SCOPED_TRACE(cut.name);
    const std::string copy = scratch_.File("vgashow");
    WriteWholeFile(copy, program.substr(0, image_bytes + cut.kept));
    ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
    const ChildEnd end = RunChild({copy, "--headless", "--fps", "0", "--rate", "8000",
                                   "--overwrite", "--wav", scratch_.File("run.wav")});
    EXPECT_EQ(end.code, 0);
    ExpectNoStreamLine(end.err);
    EXPECT_EQ(ParseWav(Recording()).Silent(), !cut.song_plays);
  }
}

// A program whose own file carries no stream (one made before strip kept it, and stripped),
// with the stream installed as bin/../share/vgashow/stream.bin.
class InstalledStreamTest : public StreamFaultTest {
 protected:
  void SetUp() override {
    StreamFaultTest::SetUp();
    std::filesystem::create_directories(scratch_.File("bin"));
    std::filesystem::create_directories(scratch_.File("share/vgashow"));
    ASSERT_EQ(RunChild({VGASHOW_STRIP, "-o", program_, VGASHOW_IMAGE}).code, 0);
    WriteWholeFile(scratch_.File("share/vgashow/stream.bin"), stream_);
  }

  // Every frame's PNG, in order.
  std::vector<std::string> Frames(const std::string& program, const std::string& directory) {
    const ChildEnd end = RunChild(
        {program, "--headless", "--fps", "0", "--no-sound", "--frames", scratch_.File(directory)});
    EXPECT_EQ(end.code, 0) << end.err;
    std::vector<std::string> frames;
    for (int n = 1;; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "/%06d.png", n);
      const std::string path = scratch_.File(directory) + name;
      if (!std::filesystem::exists(path)) return frames;
      frames.push_back(ReadWholeFile(path));
    }
  }

  const std::string program_ = scratch_.File("bin/vgashow");
};

TEST_F(InstalledStreamTest, AStrippedProgramPlaysTheStreamInstalledBesideIt) {
  const auto own = Frames(VGASHOW_PROGRAM, "own");
  ASSERT_GT(own.size(), 2000u);
  EXPECT_TRUE(Frames(program_, "installed") == own);
}

TEST_F(InstalledStreamTest, WithoutTheInstalledStreamTheStrippedProgramRunsBlack) {
  std::filesystem::remove(scratch_.File("share/vgashow/stream.bin"));
  const auto own = Frames(VGASHOW_PROGRAM, "own");
  const auto bare = Frames(program_, "bare");
  ASSERT_EQ(bare.size(), own.size());
  EXPECT_NE(bare[500], own[500]);
}

TEST_F(InstalledStreamTest, TheDataFileComesBeforeTheInstalledStream) {
  const std::string empty = scratch_.File("empty.bin");
  WriteWholeFile(empty, "");
  const ChildEnd end = RunChild({program_, "--headless", "--fps", "0", "--rate", "8000", "--wav",
                                 scratch_.File("run.wav"), "--data", empty});
  EXPECT_EQ(end.code, 0);
  EXPECT_TRUE(ParseWav(Recording()).Silent());
}

}  // namespace
}  // namespace faults
