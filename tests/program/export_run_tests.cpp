// Whole headless runs with every recording at once: the files repeat byte for byte, cover the
// same run, and play in ffprobe as a video of the expected shape and colour tags.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/adplug_replay.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wav_reading.h"

namespace {

using support::ChildEnd;
using support::ReadBytes;
using support::ReadWav;
using support::Replay;
using support::ReplayWithAdPlug;
using support::RunChild;
using support::RunChildrenTogether;
using support::ScratchDirectory;
using support::WavSound;

constexpr double kFramesPerSecond = 35;
// The video shows the credits page this long more than the run took.
constexpr double kKeyWaitHoldSeconds = 3;
// The plate runs whole; the key queued meanwhile skips the rest of the show.
const std::vector<std::string> kShortShow{VGASHOW_PROGRAM, "--headless", "--seed", "7",
                                          "--fps",         "35",         "--keys", "100:esc"};

std::vector<std::string> RecordingRun(const ScratchDirectory& directory, const std::string& name) {
  std::vector<std::string> command = kShortShow;
  const std::vector<std::string> recordings{
      "--frames",  directory.File(name + "-frames"), "--wav",   directory.File(name + ".wav"),
      "--opl-log", directory.File(name + ".dro"),    "--video", directory.File(name + ".mp4")};
  command.insert(command.end(), recordings.begin(), recordings.end());
  return command;
}

std::vector<std::string> SortedFiles(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ffprobe's key=value lines for each stream, the video stream first.
std::vector<std::map<std::string, std::string>> ProbeStreams(const std::string& path) {
  std::istringstream lines(
      RunChild({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                "stream=codec_type,width,height,nb_read_frames,duration,color_space,"
                "color_range,color_primaries,color_transfer",
                "-of", "default=noprint_wrappers=0", path})
          .out);
  std::vector<std::map<std::string, std::string>> streams;
  std::string line;
  while (std::getline(lines, line)) {
    if (line == "[STREAM]") streams.emplace_back();
    const size_t equals = line.find('=');
    if (equals != std::string::npos && !streams.empty()) {
      streams.back()[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  std::sort(streams.begin(), streams.end(),
            [](const auto& a, const auto& b) { return a.at("codec_type") > b.at("codec_type"); });
  return streams;
}

// The pHYs chunk's pixels per unit across and down, and its unit byte.
std::vector<uint8_t> PhysicalPixelChunk(const std::vector<uint8_t>& png) {
  const std::string bytes(png.begin(), png.end());
  const size_t at = bytes.find("pHYs");
  if (at == std::string::npos) return {};
  return {png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 13};
}

// Each check reads the files of two identical runs made at once: the ctest of each test case
// is its own process, so the runs are shared by one case.
class CombinedRunFiles {
 public:
  explicit CombinedRunFiles(const ScratchDirectory& directory) : directory_(directory) {}
  std::string File(const std::string& name) const { return directory_.File(name); }

  void ExpectEveryFileRepeated() const {
    for (const char* name : {".wav", ".dro", ".mp4"}) {
      SCOPED_TRACE(name);
      const std::vector<uint8_t> first = ReadBytes(File(std::string("first") + name));
      EXPECT_FALSE(first.empty());
      EXPECT_TRUE(first == ReadBytes(File(std::string("second") + name)));
    }
    const std::vector<std::string> frames = SortedFiles(File("first-frames"));
    ASSERT_EQ(frames, SortedFiles(File("second-frames")));
    for (const std::string& frame : frames) {
      ASSERT_TRUE(ReadBytes(File("first-frames/" + frame)) ==
                  ReadBytes(File("second-frames/" + frame)))
          << frame;
    }
  }

  // Both screens fill 4:3: 6 mode-13h pixels per unit across take the room of 5 down, 27
  // text-mode pixels the room of 20. The unit is unknown (0).
  void ExpectFramesInTheMonitorsShape() const {
    const std::vector<std::string> frames = SortedFiles(File("first-frames"));
    ASSERT_GT(frames.size(), 1235u) << "the plate's frames at least";
    const std::vector<uint8_t> five_by_six{0, 0, 0, 6, 0, 0, 0, 5, 0};
    const std::vector<uint8_t> twenty_by_twenty_seven{0, 0, 0, 27, 0, 0, 0, 20, 0};
    for (const std::string& frame : {frames.front(), frames[frames.size() / 2], frames.back()}) {
      EXPECT_EQ(PhysicalPixelChunk(ReadBytes(File("first-frames/" + frame))),
                frame.starts_with("text-") ? twenty_by_twenty_seven : five_by_six)
          << frame;
    }
  }

  void ExpectVideoOfTheRunsLengthSizeAndSound() const {
    const WavSound sound = ReadWav(File("first.wav"));
    ASSERT_GT(sound.Seconds(), 30.0);
    const double video_seconds = sound.Seconds() + kKeyWaitHoldSeconds;
    const auto streams = ProbeStreams(File("first.mp4"));
    ASSERT_EQ(streams.size(), 2u);
    const auto& picture = streams[0];
    const auto& audio = streams[1];
    EXPECT_EQ(picture.at("codec_type"), "video");
    EXPECT_EQ(picture.at("width"), "1600");
    EXPECT_EQ(picture.at("height"), "1200");
    // swscale's BT.601 in the limited range, of a PC's sRGB picture: no player guesses.
    EXPECT_EQ(picture.at("color_space"), "bt470bg");
    EXPECT_EQ(picture.at("color_range"), "tv");
    EXPECT_EQ(picture.at("color_primaries"), "bt709");
    EXPECT_EQ(picture.at("color_transfer"), "iec61966-2-1");
    EXPECT_NEAR(std::stod(picture.at("nb_read_frames")), video_seconds * kFramesPerSecond, 1.0);
    EXPECT_EQ(audio.at("codec_type"), "audio");
    // The sound's codec fills out its last block, and the fragments that let a cut video play
    // carry no edit list to trim its start-up delay: three AAC blocks at most.
    EXPECT_NEAR(std::stod(audio.at("duration")), video_seconds, 0.065);
  }

  void ExpectOplLogAsLongAsTheSound() const {
    const Replay replay = ReplayWithAdPlug(File("first.dro"));
    ASSERT_TRUE(replay.loaded);
    ASSERT_FALSE(replay.writes.empty());
    EXPECT_LT(replay.writes.front().seconds, 0.002) << "the start-up's detection comes first";
    EXPECT_NEAR(replay.length_seconds, ReadWav(File("first.wav")).Seconds(), 0.002);
  }

 private:
  const ScratchDirectory& directory_;
};

TEST(CombinedRun, FramesSoundLogAndVideoRepeatAndCoverTheSameRun) {
  ScratchDirectory directory;
  const std::vector<ChildEnd> results =
      RunChildrenTogether({RecordingRun(directory, "first"), RecordingRun(directory, "second")});
  for (const ChildEnd& result : results) {
    ASSERT_EQ(result.code, 0) << result.err;
    ASSERT_EQ(result.err, "");
  }
  const CombinedRunFiles files(directory);
  {
    SCOPED_TRACE("byte for byte");
    files.ExpectEveryFileRepeated();
  }
  {
    SCOPED_TRACE("PNG aspect");
    files.ExpectFramesInTheMonitorsShape();
  }
  {
    SCOPED_TRACE("ffprobe");
    files.ExpectVideoOfTheRunsLengthSizeAndSound();
  }
  {
    SCOPED_TRACE("OPL log");
    files.ExpectOplLogAsLongAsTheSound();
  }
}

}  // namespace
