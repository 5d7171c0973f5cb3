// A paced headless run with its recordings, ended by a signal as a closed terminal, Ctrl-\,
// `kill` or `kill -9` end it: the catchable ones end the run as Ctrl-C does, with both files
// finished; a closed pipe's signal ends nothing; after SIGKILL both files are still valid up
// to about the moment the run died.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/start_gate.h"
#include "tests/support/wav_reading.h"

namespace faults {
namespace {

using support::ChildEnd;
using support::ChildProcess;
using support::ReadWholeFile;
using support::ScratchDirectory;
using support::WavSound;

constexpr size_t kWavHeaderBytes = 44;
constexpr size_t kVgmHeaderBytes = 0x100;
constexpr uint32_t kVgmSampleRateHz = 44100;
// The headers are brought up to date at least once a second; buffering may hold back a little.
constexpr double kMostSecondsUnclaimed = 2.0;
// Sanitizer builds on a busy machine start slowly; a healthy run needs a fraction of this.
constexpr int kStartSeconds = 120;

// Seconds of sound in the file, whatever its header says yet.
double WavSecondsWritten(const std::string& bytes) {
  const WavSound format = support::ParseWav(bytes.substr(0, kWavHeaderBytes));
  const double bytes_per_second = 2.0 * format.channels * format.rate_hz;
  if (bytes.size() <= kWavHeaderBytes || bytes_per_second == 0) return 0;
  return static_cast<double>(bytes.size() - kWavHeaderBytes) / bytes_per_second;
}

std::string FrameName(int frame) {
  char name[16];
  std::snprintf(name, sizeof name, "%06d.png", frame);
  return name;
}

bool WaitForFile(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A frame made a named pipe holds the run there (however fast the headless run goes) until
// this reads it. Held open at both ends, the pipe never blocks the reader or ends.
class PipeDrain {
 public:
  explicit PipeDrain(const std::string& fifo)
      : fd_(open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)), thread_([this] { Drain(); }) {}
  ~PipeDrain() {
    stop_ = true;
    thread_.join();
    if (fd_ >= 0) close(fd_);
  }

 private:
  void Drain() {
    char buffer[65536];
    while (!stop_) {
      if (read(fd_, buffer, sizeof buffer) <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  }

  const int fd_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

struct SignalEnding {
  const char* name;
  // Sent in turn, each while the run is held at a frame of its own.
  std::vector<int> signals;
  int code;
  // The recordings closed: each header names the whole file.
  bool finished;
};

class SignalEndingTest : public testing::TestWithParam<SignalEnding> {};

TEST_P(SignalEndingTest, LeavesTheRecordingsValid) {
  ScratchDirectory scratch;
  const std::string wav = scratch.File("show.wav");
  const std::string vgm = scratch.File("show.vgm");
  const std::string frames = scratch.File("frames");
  const auto held_at = [](size_t signal) { return static_cast<int>(100 * (signal + 1)); };
  // The pipes at frame names go in once the start's checks, which refuse them, are done.
  const support::StartGate gate(scratch.File("gate"));
  std::vector<std::string> command{VGASHOW_PROGRAM, "--headless", "--seed",   "1",
                                   "--keys",        "wait:space", "--wav",    wav,
                                   "--opl-log",     vgm,          "--frames", frames};
  for (const std::string& option : gate.Options()) command.push_back(option);
  ChildProcess child;
  ASSERT_TRUE(child.Start(command));
  ASSERT_TRUE(support::StartGate::WaitForDirectory(frames, kStartSeconds))
      << child.Wait(1).Output();
  for (size_t i = 0; i < GetParam().signals.size(); ++i) {
    ASSERT_EQ(mkfifo((frames + "/" + FrameName(held_at(i))).c_str(), 0600), 0);
  }
  ASSERT_TRUE(gate.Open(kStartSeconds));
  // Frame 100 is nearly three seconds into the song.
  std::vector<std::unique_ptr<PipeDrain>> drains;
  for (size_t i = 0; i < GetParam().signals.size(); ++i) {
    ASSERT_TRUE(WaitForFile(frames + "/" + FrameName(held_at(i) - 1))) << child.Wait(1).Output();
    child.Signal(GetParam().signals[i]);
    drains.push_back(std::make_unique<PipeDrain>(frames + "/" + FrameName(held_at(i))));
  }
  const ChildEnd end = child.Wait();
  EXPECT_EQ(end.code, GetParam().code) << end.Output();

  const std::string wav_bytes = ReadWholeFile(wav);
  const WavSound sound = support::ParseWav(wav_bytes);
  ASSERT_TRUE(sound.valid);
  EXPECT_GE(sound.Seconds(), 1.0);
  const size_t wav_claimed = kWavHeaderBytes + support::LittleEndian32At(wav_bytes, 40);
  const std::string vgm_bytes = ReadWholeFile(vgm);
  ASSERT_GT(vgm_bytes.size(), kVgmHeaderBytes);
  EXPECT_EQ(vgm_bytes.substr(0, 4), "Vgm ");
  const size_t vgm_claimed = support::LittleEndian32At(vgm_bytes, 0x04) + 4;
  EXPECT_GE(support::LittleEndian32At(vgm_bytes, 0x18), kVgmSampleRateHz)
      << "a second at least in the header";
  if (GetParam().finished) {
    EXPECT_EQ(wav_claimed, wav_bytes.size());
    EXPECT_EQ(vgm_claimed, vgm_bytes.size());
    EXPECT_EQ(vgm_bytes.back(), '\x66') << "the log's end command";
  } else {
    EXPECT_LE(wav_claimed, wav_bytes.size());
    EXPECT_GE(sound.Seconds(), WavSecondsWritten(wav_bytes) - kMostSecondsUnclaimed);
    EXPECT_GT(vgm_claimed, kVgmHeaderBytes);
    EXPECT_LE(vgm_claimed, vgm_bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    , SignalEndingTest,
    testing::Values(SignalEnding{"Hangup", {SIGHUP}, 255, true},
                    SignalEnding{"Quit", {SIGQUIT}, 255, true},
                    SignalEnding{"Terminate", {SIGTERM}, 255, true},
                    SignalEnding{"BrokenPipeEndsNothing", {SIGPIPE, SIGTERM}, 255, true},
                    SignalEnding{"Kill", {SIGKILL}, 128 + SIGKILL, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlockedOutput {
  const char* name;
  const char* option;
  // The named pipe's name, which no one ever reads.
  const char* pipe;
  int signal;
};

class BlockedOutputTest : public testing::TestWithParam<BlockedOutput> {};

// An output no one reads holds the run in its open until a signal ends it, within a moment.
TEST_P(BlockedOutputTest, EndsOnASignal) {
  ScratchDirectory scratch;
  const std::string pipe = scratch.File(GetParam().pipe);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ChildProcess child;
  ASSERT_TRUE(child.Start(
      {VGASHOW_PROGRAM, "--headless", "--keys", "wait:space", GetParam().option, pipe}));
  // A signal before the run takes it would end the run as the default does. A moment more, and
  // the run is waiting in the open; a signal that comes sooner ends it the same way.
  ASSERT_TRUE(child.WaitUntilCatching(GetParam().signal, kStartSeconds)) << child.Wait(1).Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  child.Signal(GetParam().signal);
  const ChildEnd end = child.Wait(10);
  EXPECT_EQ(end.code, 255) << end.Output();
}

INSTANTIATE_TEST_SUITE_P(
    , BlockedOutputTest,
    testing::Values(BlockedOutput{"Sound", "--wav", "sound.wav", SIGTERM},
                    BlockedOutput{"Log", "--opl-log", "log.vgm", SIGINT},
                    BlockedOutput{"TextDump", "--text-dump", "dump.txt", SIGHUP},
                    BlockedOutput{"FrameDigests", "--frame-digests", "digests.txt", SIGQUIT},
                    // ffmpeg waits in the open; the run waits on ffmpeg.
                    BlockedOutput{"Video", "--video", "video.mkv", SIGTERM}),
    [](const auto& info) { return std::string(info.param.name); });

// The standard output's reader stops reading a stream WAV: the blocked write gives way to the
// signal, the run ends with 255 and its log finished.
TEST(StalledReader, OfTheStandardOutputEndsOnASignal) {
  ScratchDirectory scratch;
  const std::string pipe = scratch.File("out");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const std::string vgm = scratch.File("show.vgm");
  ChildProcess child;
  ASSERT_TRUE(
      child.Start({"/bin/sh", "-c",
                   std::string("exec ") + VGASHOW_PROGRAM +
                       " --headless --wav /dev/stdout --opl-log '" + vgm + "' >'" + pipe + "'"}));
  // Once the run takes the signal, a second fills the pipe and blocks the write.
  ASSERT_TRUE(child.WaitUntilCatching(SIGTERM, kStartSeconds)) << child.Wait(1).Output();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  child.Signal(SIGTERM);
  const ChildEnd end = child.Wait(10);
  close(reader);
  EXPECT_EQ(end.code, 255) << end.Output();
  const std::string bytes = ReadWholeFile(vgm);
  ASSERT_GT(bytes.size(), kVgmHeaderBytes);
  EXPECT_EQ(support::LittleEndian32At(bytes, 0x04) + 4, bytes.size());
  EXPECT_EQ(bytes.back(), '\x66') << "the log's end command";
}

// nohup: a hangup the parent chose to ignore does not end the run, which goes on to its end.
TEST(IgnoredSignal, StaysIgnored) {
  ScratchDirectory scratch;
  const std::string wav = scratch.File("show.wav");
  const std::string frames = scratch.File("frames");
  const support::StartGate gate(scratch.File("gate"));
  std::string command = std::string("trap '' HUP; exec ") + VGASHOW_PROGRAM +
                        " --headless --keys 100:esc --wav '" + wav + "' --frames '" + frames + "'";
  for (const std::string& option : gate.Options()) command += " '" + option + "'";
  ChildProcess child;
  ASSERT_TRUE(child.Start({"/bin/sh", "-c", command}));
  ASSERT_TRUE(support::StartGate::WaitForDirectory(frames, kStartSeconds))
      << child.Wait(1).Output();
  child.Signal(SIGHUP);
  ASSERT_TRUE(gate.Open(kStartSeconds));
  const ChildEnd end = child.Wait();
  EXPECT_EQ(end.code, 0) << end.Output();
  const std::string bytes = ReadWholeFile(wav);
  EXPECT_EQ(kWavHeaderBytes + support::LittleEndian32At(bytes, 40), bytes.size());
  EXPECT_GT(support::ParseWav(bytes).Seconds(), 30.0) << "the run went on to its end";
}

}  // namespace
}  // namespace faults
