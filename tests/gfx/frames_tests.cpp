/*
 * Exercises the frame operations on the work frame, the saved frame and video memory: clearing,
 * presenting, changing the palette and entering graphics mode. The fixture points the global
 * WorkFrame and SavedFrame at its own guarded buffers and records the screen at each completed
 * frame. Tests fill the buffers with distinct patterns, run an operation and compare the bytes.
 * The margins are global too: a call with arguments stores them for ClearSavedFrame and for later
 * calls without arguments, so the order of calls matters.
 */
#include "gfx/frame_buffers.h"
#include "gfx/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/services/video.h"
#include "tests/gfx/frame_comparison.h"
#include "tests/support/powered_machine.h"
#include "tests/support/test_front_end.h"

namespace gfx {
namespace {

constexpr size_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;

// Since 13 is odd, the values repeat only after 256 bytes, and two different seeds differ at every
// position. A copy shifted by one row of 320 bytes is off by 64 everywhere, because 320 * 13 =
// 4160 = 16 * 256 + 64.
std::vector<uint8_t> Pattern(uint8_t seed) {
  std::vector<uint8_t> bytes(kFrameBytes);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + seed);
  return bytes;
}

class FramesTest : public testing::Test {
 protected:
  // Margins start at zero because they are global and an earlier test may have left others.
  FramesTest()
      : work_(kFrameBytes + kGuardBytes, kGuard), saved_(kFrameBytes + kGuardBytes, kGuard) {
    pc::MachineOptions options;
    options.sound = false;
    support::PowerOn(options);
    // What the screen held each time the system said a frame was complete.
    front_end_.on_frame = [this](int, const uint8_t* video) {
      shown_.emplace_back(video, video + kFrameBytes);
    };
    front_end_.wait_answer = std::nullopt;
    pc::SetFrontEnd(&front_end_);
    WorkFrame = work_.data();
    SavedFrame = saved_.data();
    FrameMargins = {};
  }
  // The globals must let go of the front end and the buffers before these members are destroyed,
  // or they would dangle into the next test.
  ~FramesTest() override {
    pc::SetFrontEnd(nullptr);
    WorkFrame = nullptr;
    SavedFrame = nullptr;
    FrameMargins = {};
  }

  static std::vector<uint8_t> Screen() {
    return {pc::VideoMemory(), pc::VideoMemory() + kFrameBytes};
  }
  static void FillScreen(const std::vector<uint8_t>& bytes) {
    std::copy(bytes.begin(), bytes.end(), pc::VideoMemory());
  }
  // Copies in place: assigning the vector instead would drop the guard bytes at its end.
  static void Fill(std::vector<uint8_t>& frame, const std::vector<uint8_t>& bytes) {
    std::copy(bytes.begin(), bytes.end(), frame.begin());
  }
  std::vector<uint8_t> Work() const { return {work_.begin(), work_.begin() + kFrameBytes}; }
  std::vector<uint8_t> Saved() const { return {saved_.begin(), saved_.begin() + kFrameBytes}; }
  void ExpectGuardsUntouched() const {
    const auto untouched = [](uint8_t b) { return b == kGuard; };
    EXPECT_TRUE(std::all_of(work_.begin() + kFrameBytes, work_.end(), untouched));
    EXPECT_TRUE(std::all_of(saved_.begin() + kFrameBytes, saved_.end(), untouched));
  }

  support::TestFrontEnd front_end_;
  std::vector<std::vector<uint8_t>> shown_;
  std::vector<uint8_t> work_;
  std::vector<uint8_t> saved_;
};

TEST_F(FramesTest, ClearThenPresentTurnsTheWholeScreenToColourZero) {
  FillScreen(Pattern(1));
  Fill(work_, Pattern(2));
  ClearFrame(0, 0);
  PresentFrame(0, 0);
  EXPECT_EQ(FrameDifferences(Screen(), std::vector<uint8_t>(kFrameBytes, 0)), "");
}

// Every row is copied, drawn or not, and the front end sees the frame once it is all there.
TEST_F(FramesTest, PresentCopiesTheWorkFrameExactlyThenCompletesTheFrame) {
  Fill(work_, Pattern(3));
  PresentFrame(0, 0);
  EXPECT_EQ(FrameDifferences(Screen(), Pattern(3)), "");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(FrameDifferences(shown_[0], Pattern(3)), "");
  EXPECT_EQ(Work(), Pattern(3));
}

// ClearSavedFrame takes no margins, so ClearFrame(0, 0) first sets them to zero. The work frame is
// refilled afterwards so that a clear of the wrong frame would show.
TEST_F(FramesTest, ClearSavedFrameClearsAllOfTheSavedFrameOnly) {
  Fill(work_, Pattern(4));
  ClearFrame(0, 0);
  Fill(work_, Pattern(5));
  Fill(saved_, Pattern(6));
  ClearSavedFrame();
  EXPECT_EQ(FrameDifferences(Saved(), std::vector<uint8_t>(kFrameBytes, 0)), "");
  EXPECT_EQ(Work(), Pattern(5));
  ExpectGuardsUntouched();
}

TEST_F(FramesTest, ApplyPaletteChangesTheColoursWithoutTouchingTheScreen) {
  EnterGraphicsMode(std::vector<uint8_t>(kPaletteBytes, 0).data());
  FillScreen(Pattern(7));
  std::vector<uint8_t> palette(kPaletteBytes);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i % 64);
  // Read after the mode switch, so that only a change reported from ApplyPalette on can raise it.
  const int changes_before = front_end_.screen_changes;
  ApplyPalette(palette.data());
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), pc::DacPalette()));
  EXPECT_GT(front_end_.screen_changes, changes_before);
  EXPECT_EQ(Screen(), Pattern(7));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FramesTest, EnterGraphicsModeSetsTheModeAndThePalette) {
  std::vector<uint8_t> palette(kPaletteBytes);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(63 - i % 64);
  EnterGraphicsMode(palette.data());
  EXPECT_EQ(pc::CurrentVideoMode(), pc::kGraphicsMode);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), pc::DacPalette()));
}

// The margins taken by one call stay for the calls without arguments, of all three operations.
TEST_F(FramesTest, MarginsCutBytesOffBothEndsAndStayForLaterCalls) {
  const std::vector<uint8_t> drawn = Pattern(9);
  FillScreen(Pattern(8));
  Fill(work_, drawn);
  // Covers bytes 320 to 63359, which are rows 1 to 197; row 0 and the last two rows keep
  // Pattern(8).
  PresentFrame(320, 640);
  std::vector<uint8_t> expected = Pattern(8);
  std::copy(drawn.begin() + 320, drawn.end() - 640, expected.begin() + 320);
  EXPECT_EQ(FrameDifferences(Screen(), expected), "");

  ClearFrame();
  std::vector<uint8_t> cleared = drawn;
  std::fill(cleared.begin() + 320, cleared.end() - 640, 0);
  EXPECT_EQ(FrameDifferences(Work(), cleared), "");

  Fill(saved_, Pattern(10));
  ClearSavedFrame();
  std::vector<uint8_t> saved_cleared = Pattern(10);
  std::fill(saved_cleared.begin() + 320, saved_cleared.end() - 640, 0);
  EXPECT_EQ(FrameDifferences(Saved(), saved_cleared), "");

  // New arguments replace the stored margins, so the PresentFrame() below copies bytes 4 to 63991.
  ClearFrame(4, 8);
  EXPECT_EQ(FrameMargins.top, 4);
  EXPECT_EQ(FrameMargins.bottom, 8);
  const std::vector<uint8_t> screen_before = Screen();
  const std::vector<uint8_t> drawn_again = Pattern(11);
  Fill(work_, drawn_again);
  PresentFrame();
  expected = screen_before;
  std::copy(drawn_again.begin() + 4, drawn_again.end() - 8, expected.begin() + 4);
  EXPECT_EQ(FrameDifferences(Screen(), expected), "");
  // One for each PresentFrame; the clears complete no frame.
  EXPECT_EQ(shown_.size(), 2u);
}

// Coverage goes in whole words of four bytes from top, so end - first is a multiple of four. With
// top 2 and bottom 0, 63998 bytes remain, room for 15999 words, and the end is 2 + 63996 = 63998.
// With 1 and 5 the end is 63997, two bytes into the bottom margin. Where no word is covered, first
// and end are both 0.
struct OddMargins {
  uint16_t top, bottom;
  size_t first, end;  // the bytes covered: first..end - 1
};

class FramesWithOddMargins : public FramesTest, public testing::WithParamInterface<OddMargins> {};

// Margins that are not multiples of 4, or that cover the frame, would carry the words past the
// frame's end or wrap the word count: the copy and the clear stop at the frame's end.
TEST_P(FramesWithOddMargins, StayInsideTheFrame) {
  const OddMargins& m = GetParam();
  const std::vector<uint8_t> drawn = Pattern(13);
  FillScreen(Pattern(12));
  Fill(work_, drawn);
  PresentFrame(m.top, m.bottom);
  std::vector<uint8_t> expected = Pattern(12);
  std::copy(drawn.begin() + m.first, drawn.begin() + m.end, expected.begin() + m.first);
  EXPECT_EQ(FrameDifferences(Screen(), expected), "");

  // Stores the same margins for ClearSavedFrame; its own writes to the work frame come under the
  // guard check at the end.
  ClearFrame(m.top, m.bottom);
  Fill(saved_, Pattern(14));
  ClearSavedFrame();
  std::vector<uint8_t> cleared = Pattern(14);
  std::fill(cleared.begin() + m.first, cleared.begin() + m.end, 0);
  EXPECT_EQ(FrameDifferences(Saved(), cleared), "");
  ExpectGuardsUntouched();
}

INSTANTIATE_TEST_SUITE_P(Margins, FramesWithOddMargins,
                         testing::Values(OddMargins{2, 0, 2, 63998}, OddMargins{3, 1, 3, 63999},
                                         OddMargins{1, 5, 1, 63997}, OddMargins{63999, 0, 0, 0},
                                         OddMargins{63996, 0, 63996, 64000},
                                         OddMargins{64000, 0, 0, 0}, OddMargins{40000, 40000, 0, 0},
                                         OddMargins{65535, 65535, 0, 0},
                                         OddMargins{0, 64000, 0, 0}),
                         [](const testing::TestParamInfo<OddMargins>& info) {
                           return "Top" + std::to_string(info.param.top) + "Bottom" +
                                  std::to_string(info.param.bottom);
                         });

}  // namespace
}  // namespace gfx
