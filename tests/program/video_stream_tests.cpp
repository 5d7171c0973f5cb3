// What the program hands ffmpeg, caught by a stand-in that keeps the raw streams: the video
// opens on the credits page at the text screen's own size, held while the key wait lasts, and
// the pictures and the sound both last the run and the hold.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture/video_export.h"
#include "capture/video_export_frame.h"
#include "pc/text_renderer.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wav_reading.h"

namespace {

using support::ChildEnd;
using support::Environment;
using support::ReadBytes;
using support::ReadWav;
using support::RunChild;
using support::ScratchDirectory;

constexpr int kFramesPerSecond = 35;
constexpr int kHeldFrames = capture::kKeyWaitHoldSeconds * kFramesPerSecond;

double ShareOfBytesEqual(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  size_t equal = 0;
  for (size_t i = 0; i < a.size(); ++i) equal += a[i] == b[i];
  return static_cast<double>(equal) / static_cast<double>(a.size());
}

uint64_t NumberIn(const std::string& path) {
  std::ifstream file(path);
  uint64_t number = 0;
  file >> number;
  return number;
}

TEST(VideoStream, OpensOnTheCreditsPageAndLastsTheRunAndTheHold) {
  ScratchDirectory directory;
  const std::string tools = directory.File("tools");
  std::filesystem::create_directories(tools);
  const std::string kept = directory.File("");
  const std::string text_frame = std::to_string(capture::kLargestVideoFrameBytes);
  // The first frame, the last frame of the hold (both text screens, all of one size), and how
  // many frames came after them, counted by the real ffmpeg, which reads each frame's size.
  std::ofstream(tools + "/ffmpeg")
      << "#!/bin/sh\n"
      << "cat <&4 | wc -c > '" << kept << "sound.bytes' &\n"
      << "{ dd bs=" << text_frame << " count=1 iflag=fullblock status=none of='" << kept
      << "first.ppm'; dd bs=" << text_frame << " count=1 skip=" << kHeldFrames - 2
      << " iflag=fullblock status=none of='" << kept << "held.ppm'; /usr/bin/ffmpeg -v error "
      << "-f image2pipe -c:v ppm -i - -f framecrc - | grep -c '^0,' > '" << kept
      << "rest.frames'; } <&3\n"
      << "wait\n";
  chmod((tools + "/ffmpeg").c_str(), 0755);
  const std::string path_variable = tools + ":/usr/bin:/bin";
  const ChildEnd result =
      RunChild({VGASHOW_PROGRAM, "--headless", "--fps", std::to_string(kFramesPerSecond), "--keys",
                "100:esc", "--frames", directory.File("frames"), "--wav",
                directory.File("sound.wav"), "--video", directory.File("show.mkv")},
               Environment{{"PATH", path_variable}});
  ASSERT_EQ(result.code, 0) << result.err;

  std::vector<uint8_t> expected = {'P', '6', '\n', '7', '2', '0', ' ', '4',
                                   '0', '0', '\n', '2', '5', '5', '\n'};
  const std::vector<uint8_t> credits =
      support::ReadPng(directory.File("frames/text-000001.png")).rgb;
  ASSERT_EQ(credits.size(), size_t{pc::kTextPixelWidth} * pc::kTextPixelHeight * 3);
  expected.insert(expected.end(), credits.begin(), credits.end());
  // All but a blinking cursor's cell.
  EXPECT_GT(ShareOfBytesEqual(ReadBytes(directory.File("first.ppm")), expected), 0.999);
  EXPECT_GT(ShareOfBytesEqual(ReadBytes(directory.File("held.ppm")), expected), 0.999);

  const double seconds =
      ReadWav(directory.File("sound.wav")).Seconds() + capture::kKeyWaitHoldSeconds;
  EXPECT_NEAR(static_cast<double>(kHeldFrames + NumberIn(directory.File("rest.frames"))),
              seconds * kFramesPerSecond, 1.0);
  EXPECT_NEAR(static_cast<double>(NumberIn(directory.File("sound.bytes"))) / 4, seconds * 48000,
              48.0);
}

}  // namespace
