// The golden run: the whole show headless, with a fixed seed, against the stored digest of every
// frame and of the VGM log, so that a change that alters what the show draws or plays fails at
// once, naming the first frame that differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "capture/sha256.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

namespace {

// Ends the failure messages below, hence the leading semicolon.
constexpr char kRefresh[] =
    "; if the change is meant, run scripts/refresh-golden and commit tests/program/golden/";

// Splits at newlines and drops them. A final newline adds no empty line, so "a\nb\n" and "a\nb"
// both give two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "N HEX" lines: the index of the first that differs, or -1.
long FirstDifference(const std::vector<std::string>& got, const std::vector<std::string>& golden) {
  for (size_t i = 0; i < got.size() && i < golden.size(); ++i) {
    if (got[i] != golden[i]) return static_cast<long>(i);
  }
  // Here the shorter list is a prefix of the longer, so the first difference is the first line
  // only one of them has: 2 lines against 3 give index 2.
  return got.size() == golden.size() ? -1 : static_cast<long>(std::min(got.size(), golden.size()));
}

std::string Sha256Hex(const std::string& bytes) {
  capture::Sha256 hash;
  hash.Add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return capture::HexDigest(hash.Finish());
}

// One run serves both checks.
class GoldenRun : public testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so the run's results are kept in static
  // members and made once, before the first test.
  static void SetUpTestSuite() {
    scratch_ = new support::ScratchDirectory;
    end_ = support::RunChild({VGASHOW_PROGRAM, "--headless", "--fps", "0", "--seed", "1",
                              "--frame-digests", scratch_->File("frame_digests.txt"), "--opl-log",
                              scratch_->File("song.vgm")});
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  // A fatal failure in SetUp keeps the test's body from running, so files from a failed run are
  // not compared.
  void SetUp() override { ASSERT_EQ(end_.code, 0) << end_.err; }

  static std::string Made(const std::string& name) {
    return support::ReadWholeFile(scratch_->File(name));
  }

  static inline support::ScratchDirectory* scratch_ = nullptr;
  static inline support::ChildEnd end_;
};

TEST_F(GoldenRun, EveryFrameDrawsAsTheGoldenRunDrewIt) {
  const std::vector<std::string> golden =
      Lines(support::ReadWholeFile(GOLDEN_DIR "/frame_digests.txt"));
  // Checked before comparing, so that an empty or cut-off golden file leads to the refresh hint
  // instead of a misleading first difference.
  ASSERT_GT(golden.size(), 2000u) << "no golden digests in " GOLDEN_DIR << kRefresh;
  const std::vector<std::string> got = Lines(Made("frame_digests.txt"));
  const long first = FirstDifference(got, golden);
  if (first < 0) return;
  // The index can lie just past the end of the shorter list, which then has no line to quote.
  const auto line = [](const std::vector<std::string>& lines, long at) {
    return at < static_cast<long>(lines.size()) ? lines[at] : std::string("(no frame)");
  };
  // The index counts from 0 and the message from 1: index 0 is reported as frame 1.
  ADD_FAILURE() << "frame " << first + 1 << " is the first that differs from the golden run: got \""
                << line(got, first) << "\", expected \"" << line(golden, first) << "\" ("
                << got.size() << " frames, golden " << golden.size() << ")" << kRefresh;
}

TEST_F(GoldenRun, TheVgmLogIsTheGoldenRunsByteForByte) {
  const std::vector<std::string> golden =
      Lines(support::ReadWholeFile(GOLDEN_DIR "/song.vgm.sha256"));
  // The whole line is compared with the digest, so the file must hold the hex digits alone,
  // without a file name after them.
  ASSERT_EQ(golden.size(), 1u) << "no golden VGM digest in " GOLDEN_DIR << kRefresh;
  EXPECT_EQ(Sha256Hex(Made("song.vgm")), golden[0])
      << "the song's register writes differ from the golden run's" << kRefresh;
}

}  // namespace
