// The video as people who make recordings expect it: a lossless video is the screen exactly,
// enlarged with sharp pixels, and a long recording says how far it has come, on a terminal only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "capture/video_export.h"
#include "capture/video_export_frame.h"
#include "pc/services/video.h"
#include "pc/text_renderer.h"
#include "tests/support/child_process.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_directory.h"

namespace {

using support::ChildEnd;
using support::ChildOptions;
using support::RunChild;
using support::ScratchDirectory;

constexpr int kFramesPerSecond = 35;
constexpr size_t kVideoFrameRgbBytes = size_t{capture::kVideoWidth} * capture::kVideoHeight * 3;

// The video's frames numbered `first` and on, decoded to RGB.
std::vector<std::vector<uint8_t>> DecodedFrames(const std::string& video, int first, int count) {
  const std::string select = "select=between(n\\," + std::to_string(first) + "\\," +
                             std::to_string(first + count - 1) + ")";
  const std::string rgb = RunChild({"ffmpeg", "-v", "error", "-i", video, "-vf", select, "-vsync",
                                    "0", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"})
                              .out;
  std::vector<std::vector<uint8_t>> frames;
  for (size_t at = 0; at + kVideoFrameRgbBytes <= rgb.size(); at += kVideoFrameRgbBytes) {
    frames.emplace_back(rgb.begin() + static_cast<long>(at),
                        rgb.begin() + static_cast<long>(at + kVideoFrameRgbBytes));
  }
  return frames;
}

// The picture of `width` x `height` that each video pixel's centre falls in.
std::vector<uint8_t> ScreenUnderEachVideoPixel(const std::vector<uint8_t>& screen, int width,
                                               int height) {
  std::vector<uint8_t> enlarged(kVideoFrameRgbBytes);
  for (int y = 0; y < capture::kVideoHeight; ++y) {
    for (int x = 0; x < capture::kVideoWidth; ++x) {
      const int source_x = (2 * x + 1) * width / (2 * capture::kVideoWidth);
      const int source_y = (2 * y + 1) * height / (2 * capture::kVideoHeight);
      for (int c = 0; c < 3; ++c) {
        enlarged[(static_cast<size_t>(y) * capture::kVideoWidth + x) * 3 + c] =
            screen[(static_cast<size_t>(source_y) * width + source_x) * 3 + c];
      }
    }
  }
  return enlarged;
}

std::string FrameName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%06d.png", number);
  return name;
}

TEST(LosslessVideo, EveryVideoPixelIsTheScreenPixelUnderIt) {
  ScratchDirectory directory;
  const ChildEnd result = RunChild({VGASHOW_PROGRAM, "--headless", "--seed", "1", "--fps",
                                    std::to_string(kFramesPerSecond), "--keys", "200:esc",
                                    "--frames", directory.File("frames"), "--video-quality",
                                    "lossless", "--video", directory.File("show.mkv")});
  ASSERT_EQ(result.code, 0) << result.err;
  const std::string video = directory.File("show.mkv");

  const std::vector<uint8_t> credits =
      support::ReadPng(directory.File("frames/text-000001.png")).rgb;
  const std::vector<std::vector<uint8_t>> opening = DecodedFrames(video, 0, 1);
  ASSERT_EQ(opening.size(), 1u);
  EXPECT_TRUE(opening[0] ==
              ScreenUnderEachVideoPixel(credits, pc::kTextPixelWidth, pc::kTextPixelHeight));

  // After the credits page's hold, each video frame shows one of the frames captured about
  // then, exactly.
  const int held_frames = capture::kKeyWaitHoldSeconds * kFramesPerSecond;
  for (const int at : {held_frames + 100, held_frames + 700}) {
    SCOPED_TRACE(at);
    const std::vector<std::vector<uint8_t>> decoded = DecodedFrames(video, at, 1);
    ASSERT_EQ(decoded.size(), 1u);
    int matches = 0;
    for (int frame = at - held_frames - 5; frame <= at - held_frames + 5; ++frame) {
      const std::vector<uint8_t> captured =
          support::ReadPng(directory.File("frames/" + FrameName(frame))).rgb;
      matches +=
          decoded[0] == ScreenUnderEachVideoPixel(captured, pc::kScreenWidth, pc::kScreenHeight);
    }
    EXPECT_GE(matches, 1);
  }
}

TEST(LosslessVideo, OnlyInMatroska) {
  ScratchDirectory directory;
  const ChildEnd result = RunChild({VGASHOW_PROGRAM, "--headless", "--video-quality", "lossless",
                                    "--video", directory.File("show.mp4")});
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.err,
            "vgashow: --video-quality lossless makes a Matroska video; name it "
            "FILE.mkv\n");
}

// A whole unpaced show of frames takes a few seconds: long enough for more than one line.
std::vector<std::string> FramesRun(const ScratchDirectory& directory) {
  return {
      VGASHOW_PROGRAM,         "--headless", "--seed", "1", "--fps", "0", "--no-sound", "--frames",
      directory.File("frames")};
}

TEST(RecordingProgress, OnATerminalOneLineRewrittenInPlaceAndClearedAtTheEnd) {
  ScratchDirectory directory;
  ChildOptions terminal = ChildOptions::OnTerminal();
  terminal.errors_on_terminal = true;
  const ChildEnd result = RunChild(FramesRun(directory), terminal);
  ASSERT_EQ(result.code, 0) << result.out;
  EXPECT_EQ(result.out.find('\n'), std::string::npos) << "no line of its own";
  EXPECT_EQ(result.out.rfind("\rvgashow: frame 1 of 2977, 0:00 elapsed, ", 0), 0u) << result.out;
  EXPECT_NE(result.out.find(" left"), std::string::npos);
  // Taken away at the end: the last drawing is blanks over the line, back at its start.
  const size_t last = result.out.rfind('\r', result.out.size() - 2);
  ASSERT_NE(last, std::string::npos);
  const std::string blanked = result.out.substr(last + 1);
  EXPECT_EQ(blanked, std::string(blanked.size() - 1, ' ') + "\r");
  EXPECT_GT(blanked.size(), 30u);
}

TEST(RecordingProgress, NoneWhenStderrIsNoTerminal) {
  ScratchDirectory directory;
  const ChildEnd result = RunChild(FramesRun(directory));
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

}  // namespace
