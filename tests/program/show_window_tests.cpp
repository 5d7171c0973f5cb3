// The whole program in its window on a private Xvfb: what the window shows against the
// headless capture of the same moment, the sound its audio device plays, and how it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>
#include <unordered_set>

#include "runtime/show_name.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wav_reading.h"
#include "tests/support/window_capture.h"

namespace frontends {
namespace {

namespace fs = std::filesystem;

constexpr char kProgram[] = VGASHOW_PROGRAM;
constexpr int kExitUserInterrupt = 255;
// Sanitizer builds start slowly; a healthy run needs a fraction of these.
constexpr int kWindowSeconds = 60;
constexpr int kRunSeconds = 300;

using support::CaptureWindowTitled;
using support::ChildProcess;
using support::Environment;
using support::HaveXDisplay;
using support::PngPicture;
using support::ReadPng;

class ShowWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXDisplay()) GTEST_SKIP() << "no X display (the tests run under xvfb-run)";
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    fs::create_directories(directory_.path() / "headless");
  }

  std::string Headless(const std::string& name) const {
    return directory_.File("headless/" + name);
  }

  int RunHeadless(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {kProgram, "--headless"});
    return support::RunChild(arguments, {}, kRunSeconds).code;
  }

  static Environment WindowEnvironment() {
    // The software renderer straight to the X server: the picture exact, and no GL library
    // (whose threads the thread sanitizer cannot follow) loaded at all.
    return {{"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
  }

  // Captures the window until `wanted` accepts what it shows.
  bool WaitForWindow(const std::function<bool(const PngPicture&)>& wanted) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWindowSeconds);
    const std::string path = directory_.File("window.png");
    while (std::chrono::steady_clock::now() < deadline) {
      PngPicture image;
      if (CaptureWindowTitled("vgashow", path, image) && wanted(image)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  support::ScratchDirectory directory_;
};

// The picture at (left, top) of `window` as `scale_x` x `scale_y` blocks of one colour each,
// reduced to one pixel per block; none when a block is not of one colour.
std::optional<std::vector<uint8_t>> Reduced(const PngPicture& window, int left, int top, int width,
                                            int height, int scale_x, int scale_y) {
  if (window.width < left + width * scale_x || window.height < top + height * scale_y) {
    return std::nullopt;
  }
  std::vector<uint8_t> reduced(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height * scale_y; ++y) {
    for (int x = 0; x < width * scale_x; ++x) {
      const uint8_t* got = window.Pixel(left + x, top + y);
      uint8_t* block = &reduced[((y / scale_y) * width + x / scale_x) * 3];
      if (x % scale_x == 0 && y % scale_y == 0) {
        std::memcpy(block, got, 3);
      } else if (std::memcmp(block, got, 3) != 0) {
        return std::nullopt;
      }
    }
  }
  return reduced;
}

uint64_t Fingerprint(const std::vector<uint8_t>& rgb) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t byte : rgb) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

bool AllBlack(const std::vector<uint8_t>& rgb) {
  for (uint8_t byte : rgb) {
    if (byte != 0) return false;
  }
  return true;
}

TEST_F(ShowWindowTest, CreditsPageShowsAsTheHeadlessCaptureAndSigtermEndsTheRun) {
  ASSERT_EQ(RunHeadless({"--fps", "0", "--no-sound", "--frames", Headless(""), "--keys",
                         "wait:space,1:esc"}),
            0);
  const PngPicture credits = ReadPng(Headless("text-000001.png"));
  ASSERT_TRUE(credits.read);
  ASSERT_EQ(credits.width, 720);

  // Square pixels in 1600 x 1000: the 720 x 400 page at 2 x 2, centred.
  ChildProcess window;
  ASSERT_TRUE(
      window.Start({kProgram, "--scale", "5", "--no-aspect", "--no-sound"}, WindowEnvironment()));
  EXPECT_TRUE(WaitForWindow([&](const PngPicture& image) {
    return Reduced(image, 80, 100, 720, 400, 2, 2) == credits.rgb;
  }));
  window.Signal(SIGTERM);
  EXPECT_EQ(window.Wait(kWindowSeconds).code, kExitUserInterrupt);
}

// A made show's name, carried in its stream, leads the window's title in place of ours: from
// a --data file, and from the program vgashow-make --name --program DIR writes under the name.
TEST_F(ShowWindowTest, TheNameTheStreamCarriesLeadsTheWindowsTitle) {
  std::ifstream builtin(VGASHOW_STREAM_FILE, std::ios::binary);
  const std::string stream((std::istreambuf_iterator<char>(builtin)),
                           std::istreambuf_iterator<char>());
  ASSERT_FALSE(stream.empty());
  const std::string named = directory_.File("named.bin");
  std::ofstream(named, std::ios::binary) << stream << runtime::NameBlock("Summer Demo 2027");
  const support::ChildEnd made = support::RunChild(
      {VGASHOW_MAKE, "--name", "Winter Demo 2028", "--program", directory_.File("")});
  ASSERT_EQ(made.code, 0) << made.Output();
  const struct {
    std::vector<std::string> arguments;
    const char* title;
  } kCases[] = {
      {{kProgram, "--data", named}, "Summer Demo 2027 - P pause"},
      {{directory_.File("Winter-Demo-2028")}, "Winter Demo 2028 - P pause"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--scale", "1", "--no-sound"});
    ChildProcess window;
    ASSERT_TRUE(window.Start(arguments, WindowEnvironment()));
    const std::string path = directory_.File("window.png");
    PngPicture image;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWindowSeconds);
    bool found = false;
    while (!found && std::chrono::steady_clock::now() < deadline) {
      found = CaptureWindowTitled(c.title, path, image);
      if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(found) << c.title;
    window.Signal(SIGTERM);
    EXPECT_EQ(window.Wait(kWindowSeconds).code, kExitUserInterrupt);
  }
}

TEST_F(ShowWindowTest, EffectFramesShowAsTheHeadlessCaptureAtFiveBySix) {
  ASSERT_EQ(RunHeadless({"--fps", "0", "--no-sound", "--seed", "7", "--frames", Headless(""),
                         "--keys", "wait:space"}),
            0);
  std::unordered_set<uint64_t> headless_frames;
  for (int frame = 1; frame <= 800; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "%06d.png", frame);
    const PngPicture image = ReadPng(Headless(name));
    if (!image.read) break;
    if (!AllBlack(image.rgb)) headless_frames.insert(Fingerprint(image.rgb));
  }
  ASSERT_FALSE(headless_frames.empty());

  ChildProcess window;
  ASSERT_TRUE(window.Start({kProgram, "--scale", "5", "--seed", "7", "--fps", "20", "--no-sound",
                            "--keys", "wait:space"},
                           WindowEnvironment()));
  int matched = 0;
  EXPECT_TRUE(WaitForWindow([&](const PngPicture& image) {
    const std::optional<std::vector<uint8_t>> shown = Reduced(image, 0, 0, 320, 200, 5, 6);
    if (!shown || AllBlack(*shown)) return false;
    if (headless_frames.count(Fingerprint(*shown)) != 0) ++matched;
    return matched >= 3;
  }));
  window.Signal(SIGINT);
  EXPECT_EQ(window.Wait(kWindowSeconds).code, kExitUserInterrupt);
}

// Ctrl+Q is the user's normal way out: the run ends as at the end of the show, with exit code
// 0, no line of its own, and the recording finished.
TEST_F(ShowWindowTest, CtrlQEndsTheShowNormallyWithItsRecordingFinished) {
  if (std::system("command -v xdotool >/dev/null") != 0) {
    GTEST_SKIP() << "xdotool is missing (scripts/install-deps installs it)";
  }
  const std::string sound = directory_.File("show.wav");
  Environment environment = WindowEnvironment();
  environment.push_back({"SDL_AUDIODRIVER", "dummy"});
  ChildProcess window;
  ASSERT_TRUE(window.Start({kProgram, "--scale", "1", "--keys", "wait:space", "--wav", sound},
                           environment));
  // The window shows, then the song plays: its first sounds reach the recording. A slow
  // build (the sanitizers) takes longer to get there.
  ASSERT_TRUE(WaitForWindow([](const PngPicture& image) { return !AllBlack(image.rgb); }));
  const auto heard = [&] {
    const std::string bytes = support::ReadWholeFile(sound);
    return bytes.size() > 44 && bytes.find_first_not_of('\0', 44) != std::string::npos;
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(kWindowSeconds);
  while (!heard() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(std::system("xdotool search --name '^vgashow' key ctrl+q"), 0);
  const support::ChildEnd end = window.Wait(kWindowSeconds);
  EXPECT_EQ(end.code, 0) << end.Output();
  EXPECT_EQ(end.err.find("vgashow:"), std::string::npos) << end.err;
  const std::string wav = support::ReadWholeFile(sound);
  ASSERT_GT(wav.size(), 44u);
  EXPECT_FALSE(support::ParseWav(wav).Silent());
}

// 16-bit stereo samples from the raw file SDL's disk audio driver writes.
std::vector<int16_t> RawSamples(const std::string& path) {
  const std::string bytes = support::ReadWholeFile(path);
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// The loudness of each 10 ms from the first sound on, for `seconds`.
std::vector<double> Envelope(const std::vector<int16_t>& stereo, int rate_hz, double seconds) {
  size_t first = 0;
  while (first < stereo.size() && std::abs(stereo[first]) < 64) ++first;
  first -= first % 2;
  const size_t window = static_cast<size_t>(rate_hz / 100) * 2;
  std::vector<double> envelope;
  for (size_t at = first; at + window <= stereo.size() && envelope.size() < seconds * 100;
       at += window) {
    double sum = 0;
    for (size_t i = at; i < at + window; ++i) sum += double(stereo[i]) * stereo[i];
    envelope.push_back(std::sqrt(sum / window));
  }
  return envelope;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t n = std::min(a.size(), b.size());
  double mean_a = 0, mean_b = 0;
  for (size_t i = 0; i < n; ++i) mean_a += a[i], mean_b += b[i];
  mean_a /= n;
  mean_b /= n;
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += (a[i] - mean_a) * (b[i] - mean_b);
    aa += (a[i] - mean_a) * (a[i] - mean_a);
    bb += (b[i] - mean_b) * (b[i] - mean_b);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

TEST_F(ShowWindowTest, AudioDevicePlaysTheSongAtItsTempo) {
  constexpr int kRateHz = 48000;
  constexpr double kComparedSeconds = 3;
  ASSERT_EQ(
      RunHeadless({"--fps", "35", "--wav", Headless("song.wav"), "--keys", "wait:space,1:esc"}), 0);
  const std::vector<double> expected =
      Envelope(support::ReadWav(Headless("song.wav")).samples, kRateHz, kComparedSeconds);
  ASSERT_EQ(expected.size(), kComparedSeconds * 100);

  const std::string played = directory_.File("played.raw");
  Environment environment = WindowEnvironment();
  environment.push_back({"SDL_AUDIODRIVER", "disk"});
  environment.push_back({"SDL_DISKAUDIOFILE", played});
  ChildProcess window;
  ASSERT_TRUE(window.Start({kProgram, "--scale", "1", "--keys", "wait:space"}, environment));
  // Until the device has played the compared stretch and a little more.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWindowSeconds);
  while (std::chrono::steady_clock::now() < deadline &&
         Envelope(RawSamples(played), kRateHz, kComparedSeconds + 0.5).size() <
             (kComparedSeconds + 0.5) * 100) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  window.Signal(SIGTERM);
  EXPECT_EQ(window.Wait(kWindowSeconds).code, kExitUserInterrupt);

  const std::vector<double> heard = Envelope(RawSamples(played), kRateHz, kComparedSeconds);
  ASSERT_EQ(heard.size(), expected.size()) << "the device played too little sound";
  double loudest = 0;
  for (double level : heard) loudest = std::max(loudest, level);
  EXPECT_GT(loudest, 500) << "silent";
  // The same notes at the same times: a wrong tempo or lost ticks pull the two apart.
  EXPECT_GT(Correlation(heard, expected), 0.9);
}

}  // namespace
}  // namespace frontends
