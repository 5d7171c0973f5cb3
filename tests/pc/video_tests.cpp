/*
 * Follows a picture from six-bit palette entries and video memory to numbered PNG files. The
 * machine cases share the fixture's video state: VideoMemory and DacPalette give pointers into it,
 * so the effect of a later call shows through a pointer taken earlier. Frame capture attaches to
 * the machine's hooks, and each FrameCompleted call then writes the memory and palette as they
 * stand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "capture/frame_capture.h"
#include "pc/services/video.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(WidenDacValue, EverySixBitValueGoesToTheNearestEightBitValue) {
  for (int value = 0; value < 64; ++value) {
    // The exact result is value * 255 / 63: 31 gives 125.48 and goes to 125, and no value falls
    // halfway between two results.
    EXPECT_EQ(pc::WidenDacValue(static_cast<uint8_t>(value)),
              static_cast<int>(std::lround(value * 255.0 / 63.0)))
        << value;
  }
  EXPECT_EQ(pc::WidenDacValue(63), 255);
  const uint8_t dac[768] = {0, 31, 63};
  const auto palette = pc::WidenDacPalette(dac);
  EXPECT_EQ(palette[1], pc::WidenDacValue(31));
  EXPECT_EQ(palette[2], 255);
  EXPECT_EQ(palette[767], 0);
}

class VideoTest : public MachineTest {};

TEST_F(VideoTest, TheGraphicsModeSetClearsVideoMemory) {
  // Filled with 9 so that memory the mode set left alone would show.
  std::fill_n(pc::VideoMemory(), pc::kVideoMemoryBytes, 9);
  pc::SetVideoMode(pc::kGraphicsMode);
  EXPECT_EQ(pc::CurrentVideoMode(), pc::kGraphicsMode);
  const uint8_t* memory = pc::VideoMemory();
  EXPECT_TRUE(
      std::all_of(memory, memory + pc::kVideoMemoryBytes, [](uint8_t p) { return p == 0; }));
  pc::SetVideoMode(pc::kTextMode);
  EXPECT_EQ(pc::CurrentVideoMode(), pc::kTextMode);
}

TEST_F(VideoTest, PaletteBlocksKeepSixBitsAndStopAtTheLastEntry) {
  std::vector<uint8_t> table(256 * 3);
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i);
  pc::SetPaletteBlock(0, 256, table.data());
  const uint8_t* dac = pc::DacPalette();
  // The cast to a byte drops multiples of 256, which leaves the low six bits as they were: byte
  // 300 of the table is 44, and 300 & 63 is 44.
  for (int i = 0; i < 768; ++i) ASSERT_EQ(dac[i], i & 63) << i;

  const uint8_t white[] = {63, 63, 63, 1, 2, 3};
  // Two entries are asked for but 255 is the last; the second one, 1, 2, 3, would show in dac[0]
  // if it wrapped.
  pc::SetPaletteBlock(255, 2, white);
  EXPECT_EQ(dac[255 * 3], 63);
  EXPECT_EQ(dac[0], 0) << "no wrap to entry 0";
  std::fill_n(pc::VideoMemory(), 10, 5);
  pc::SetPaletteBlock(5, 1, white);
  EXPECT_EQ(pc::VideoMemory()[0], 5) << "a palette change leaves video memory alone";
}

TEST_F(VideoTest, CaptureWritesEachCompletedFrameNumberedFromOne) {
  support::ScratchDirectory directory;
  const std::string frames = directory.File("made/on/demand");
  std::string error;
  const auto capture = capture::FrameCapture::Start(pc::Hooks(), frames, false, false, 1, error);
  ASSERT_TRUE(capture) << error;
  const uint8_t dark_red[] = {21, 0, 0};
  const uint8_t white[] = {63, 63, 63};
  pc::VideoMemory()[0] = 1;
  pc::SetPaletteBlock(1, 1, dark_red);
  pc::FrameCompleted();
  pc::SetPaletteBlock(1, 1, white);
  pc::FrameCompleted();
  // Nothing has changed since the second frame, yet this one still gets a file of its own.
  pc::FrameCompleted();
  for (const char* name : {"000001.png", "000002.png", "000003.png"}) {
    EXPECT_TRUE(std::filesystem::exists(frames + "/" + name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(frames + "/000004.png"));

  const support::PngPicture first = support::ReadPng(frames + "/000001.png");
  const support::PngPicture second = support::ReadPng(frames + "/000002.png");
  ASSERT_EQ(first.palette.size(), 256u);
  ASSERT_EQ(second.palette.size(), 256u);
  EXPECT_EQ(first.pixels[0], 1);
  // 21 widens to exactly 85 (21 * 255 / 63); a palette read after the next change would give 255.
  EXPECT_EQ(first.palette[1].red, 85) << "the palette of the moment the frame completed";
  EXPECT_EQ(second.palette[1].red, 255);
  EXPECT_EQ(second.palette[1].green, 255);
  EXPECT_TRUE(first.has_phys);
}

TEST_F(VideoTest, CaptureIntoAPlaceThatCannotBeWrittenIsRefused) {
  support::ScratchDirectory directory;
  // A plain file as the parent makes creating the folder fail whatever the user's rights.
  const std::string file = directory.Write("a-file", {1});
  std::string error;
  EXPECT_FALSE(capture::FrameCapture::Start(pc::Hooks(), file + "/frames", false, false, 1, error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
}

}  // namespace
