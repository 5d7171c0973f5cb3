// Many whole headless shows in a row, with random keys: each ends normally, and the same
// inputs always give the same frames and the same sound. In the sanitizer build every run is
// also checked for leaks on its way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

namespace soak {
namespace {

using support::ChildEnd;
using support::ReadWholeFile;
using support::RunChild;
using support::ScratchDirectory;

constexpr int kShows = 20;
// The frames of a whole show; keys typed after the last one are never read.
constexpr uint32_t kShowFrames = 2977;

const char* const kKeyNames[] = {"esc", "space", "enter", "up", "f1", "f12",
                                 "a",   "q",     "z",     "0",  "9"};

// Up to six keys at random frames, and maybe a key of its own for the credits page.
std::string RandomKeyScript(std::mt19937& random) {
  std::uniform_int_distribution<size_t> name(0, std::size(kKeyNames) - 1);
  std::uniform_int_distribution<uint32_t> frame(1, kShowFrames);
  std::vector<uint32_t> frames(std::uniform_int_distribution<int>(0, 6)(random));
  for (uint32_t& at : frames) at = frame(random);
  std::sort(frames.begin(), frames.end());
  std::string script;
  if (random() % 2) script = std::string("wait:") + kKeyNames[name(random)];
  for (const uint32_t at : frames) {
    if (!script.empty()) script += ',';
    script += std::to_string(at) + ":" + kKeyNames[name(random)];
  }
  return script;
}

struct Show {
  uint32_t seed;
  std::string keys;
  bool sound;
};

std::vector<std::string> Arguments(const Show& show) {
  std::vector<std::string> arguments{VGASHOW_PROGRAM,          "--headless", "--fps", "0", "--seed",
                                     std::to_string(show.seed)};
  if (!show.keys.empty()) arguments.insert(arguments.end(), {"--keys", show.keys});
  if (!show.sound) arguments.push_back("--no-sound");
  return arguments;
}

uint64_t Fnv1a(const std::string& bytes, uint64_t hash = 14695981039346656037ull) {
  for (const char byte : bytes) hash = (hash ^ static_cast<uint8_t>(byte)) * 1099511628211ull;
  return hash;
}

// Every frame picture by name, in order.
uint64_t HashOfFrames(const std::string& directory) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  uint64_t hash = Fnv1a(std::to_string(files.size()));
  for (const auto& file : files) {
    hash = Fnv1a(file.filename().string(), hash);
    hash = Fnv1a(ReadWholeFile(file.string()), hash);
  }
  return hash;
}

struct Recording {
  ChildEnd end;
  uint64_t frames = 0;
  uint64_t sound = 0;
};

Recording Record(const Show& show) {
  ScratchDirectory scratch;
  std::filesystem::create_directories(scratch.File("frames"));
  std::vector<std::string> arguments = Arguments(show);
  arguments.insert(arguments.end(), {"--frames", scratch.File("frames")});
  if (show.sound) arguments.insert(arguments.end(), {"--wav", scratch.File("run.wav")});
  Recording recording;
  recording.end = RunChild(arguments);
  recording.frames = HashOfFrames(scratch.File("frames"));
  recording.sound = Fnv1a(ReadWholeFile(scratch.File("run.wav")));
  return recording;
}

TEST(SoakTest, TwentyShowsWithRandomSeedsAndKeysEachEndWith0) {
  std::mt19937 random(20261223);
  for (int show = 0; show < kShows; ++show) {
    // Most without the synthesiser, which dominates a run's time; every fifth with it.
    const Show run{static_cast<uint32_t>(random()), RandomKeyScript(random), show % 5 == 0};
    SCOPED_TRACE("seed " + std::to_string(run.seed) + ", keys \"" + run.keys + "\"" +
                 (run.sound ? ", sound" : ""));
    const ChildEnd end = RunChild(Arguments(run));
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.err, "");
  }
}

TEST(SoakTest, TheSameInputsGiveTheSameFramesAndSound) {
  const Show shows[] = {
      {7, "wait:esc,300:a,1500:space,2400:esc", true},
      {12345, "5:esc", true},
      {99, "1240:q,1241:a,1242:esc", false},
  };
  // A full show, one that skips the wave and the ribbon, one that skips the ribbon only: their
  // frames differ, which shows that the comparison sees them.
  std::set<uint64_t> distinct_frames;
  for (const Show& show : shows) {
    SCOPED_TRACE("seed " + std::to_string(show.seed) + ", keys \"" + show.keys + "\"");
    const Recording first = Record(show);
    distinct_frames.insert(first.frames);
    const Recording second = Record(show);
    EXPECT_EQ(first.end.code, 0);
    EXPECT_EQ(second.end.code, 0);
    EXPECT_EQ(first.end.err, "");
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.sound, second.sound);
  }
  EXPECT_EQ(distinct_frames.size(), std::size(shows));
}

}  // namespace
}  // namespace soak
