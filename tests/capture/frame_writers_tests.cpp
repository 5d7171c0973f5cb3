#include "capture/frame_writers.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_directory.h"

namespace {

constexpr uint32_t kFrames = 40;

// Frame `n`: stripes that move with n, a palette that fades with it.
struct TestFrame {
  // A pixel's colour is its row plus n, modulo 7, so the stripes move up one row per frame. Row 0
  // of frame 40 has colour 40 % 7 = 5.
  explicit TestFrame(uint32_t n) {
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 320 + n) % 7);
    for (size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>((i + n) % 64);
  }
  pc::ScreenView View() const { return {pc::kGraphicsMode, pixels, dac, text}; }

  std::array<uint8_t, pc::kVideoMemoryBytes> pixels{};
  std::array<uint8_t, pc::kDacBytes> dac{};
  pc::TextScreenState text;
};

// With a pause between frames longer than the threads look for work, they fall asleep and
// each frame wakes one; without, they find the frames awake.
void WriteFrames(const std::string& directory, unsigned threads, uint32_t frames,
                 std::chrono::microseconds pause = {}) {
  capture::FrameWriters writers(directory, threads);
  for (uint32_t n = 1; n <= frames; ++n) {
    writers.Add(TestFrame(n).View());
    std::this_thread::sleep_for(pause);
  }
  writers.Finish();
}

std::string FrameFile(const std::string& directory, uint32_t n) {
  char name[16];
  // Six digits padded with zeros: frame 40 is 000040.png.
  std::snprintf(name, sizeof name, "%06u.png", n);
  return directory + "/" + name;
}

// The writers look for an interrupt of the installed machine's process before each file.
class FrameWritersTest : public MachineTest {};

TEST_F(FrameWritersTest, ThreadsWriteTheFilesOneThreadWrites) {
  for (const auto pause : {std::chrono::microseconds(0), std::chrono::microseconds(1000)}) {
    support::ScratchDirectory scratch;
    const std::string alone = scratch.File("alone"), pooled = scratch.File("pooled");
    std::filesystem::create_directories(alone);
    std::filesystem::create_directories(pooled);
    WriteFrames(alone, 1, kFrames);
    WriteFrames(pooled, 4, kFrames, pause);
    for (uint32_t n = 1; n <= kFrames; ++n) {
      EXPECT_EQ(support::ReadWholeFile(FrameFile(pooled, n)),
                support::ReadWholeFile(FrameFile(alone, n)))
          << n << ", " << pause.count() << " us apart";
    }
    EXPECT_FALSE(std::filesystem::exists(FrameFile(pooled, kFrames + 1)));
    const support::PngPicture last = support::ReadPng(FrameFile(pooled, kFrames));
    const TestFrame expected(kFrames);
    EXPECT_EQ(last.pixels, std::vector<uint8_t>(expected.pixels.begin(), expected.pixels.end()));
    EXPECT_EQ(last.palette[1].red, pc::WidenDacValue(expected.dac[3]));
  }
}

// A directory where frame 5 would go: frames 1 to 4 are written, none after the failure.
TEST_F(FrameWritersTest, AFailedFrameIsTheLastOneTriedAndNamesWhatIsKept) {
  for (const unsigned threads : {1u, 4u}) {
    support::ScratchDirectory scratch;
    const std::string directory = scratch.File("frames");
    // This creates the output directory and, inside it, a directory named 000005.png. Opening that
    // path as a file then fails with EISDIR.
    std::filesystem::create_directories(FrameFile(directory, 5));
    capture::FrameWriters writers(directory, threads);
    // Frames keep coming after the failure, so Add has to accept them without writing them, and
    // Finish must still return.
    for (uint32_t n = 1; n <= kFrames; ++n) writers.Add(TestFrame(n).View());
    writers.Finish();
    const auto failure = writers.Failure();
    ASSERT_TRUE(failure.has_value()) << threads;
    EXPECT_EQ(failure->path, FrameFile(directory, 5));
    EXPECT_EQ(failure->error, EISDIR);
    EXPECT_EQ(failure->frames_kept, 4u);
    EXPECT_EQ(writers.frames_written(), 4u);
    for (uint32_t n = 1; n <= 4; ++n) EXPECT_TRUE(support::ReadPng(FrameFile(directory, n)).read);
    // Starts at 6 because the path for frame 5 exists as the blocking directory.
    for (uint32_t n = 6; n <= kFrames; ++n) {
      EXPECT_FALSE(std::filesystem::exists(FrameFile(directory, n))) << n << " of " << threads;
    }
  }
}

}  // namespace
