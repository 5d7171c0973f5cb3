// The built program on a terminal of its own, ended by an interrupt or by a block it cannot
// have: the exit code, one clear line where there is a message, no process left behind, and
// the terminal's settings as they were before the run.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/start_gate.h"

namespace faults {
namespace {

using support::ChildEnd;
using support::ChildOptions;
using support::ChildProcess;
using support::Environment;
using support::ReadWholeFile;
using support::RunChild;
using support::ScratchDirectory;
using support::WriteWholeFile;

// Settings no front end would choose on its own, so that a reset to defaults shows.
termios UnusualSettings(termios settings) {
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  settings.c_cc[VMIN] = 3;
  settings.c_cc[VTIME] = 7;
  settings.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  return settings;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// Reads a capture file made a named pipe, if the program writes it before `ended` says it
// has gone.
void DrainUnlessEnded(const std::string& fifo, const std::function<bool()>& ended) {
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  if (reader < 0) return;
  bool written = false;
  char buffer[65536];
  for (;;) {
    pollfd ready{reader, POLLIN, 0};
    poll(&ready, 1, 50);
    const ssize_t got = read(reader, buffer, sizeof buffer);
    if (got > 0) written = true;
    if (got == 0 && written) break;
    if (got <= 0 && ended()) break;
  }
  close(reader);
}

// The number of the last frame picture written as a file in the capture folder.
int LastFrameWritten(const std::string& directory) {
  int last = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (name.size() == 10 && name.ends_with(".png")) last = std::max(last, std::stoi(name));
  }
  return last;
}

struct InterruptAt {
  const char* name;
  // The capture the program is interrupted just after.
  const char* capture;
  // Frames written by then (0 at the credits page).
  int frame;
  int signal;
};

// Frames: 2 to 1236 the plate, 1237 to 1268 its zoom, 1269 to 2133 the wave, 2135 to 2945
// the ribbon, then its zoom.
const InterruptAt kInterrupts[] = {
    {"CreditsPage", "text-000001.png", 0, SIGINT}, {"Plate", "000600.png", 600, SIGTERM},
    {"PlateZoom", "001250.png", 1250, SIGINT},     {"Wave", "001700.png", 1700, SIGTERM},
    {"Ribbon", "002500.png", 2500, SIGINT},        {"RibbonZoom", "002955.png", 2955, SIGTERM},
};

// The frame after the interrupted capture, as the capture names it.
std::string FrameName(int frame) {
  char name[16];
  std::snprintf(name, sizeof name, "%06d.png", frame);
  return name;
}

// One run of the program on a fresh terminal set up with UnusualSettings.
class TerminalRun {
 public:
  bool Start(const std::vector<std::string>& arguments, const Environment& environment = {}) {
    if (!child_.Start(arguments, ChildOptions::OnTerminal(environment))) return false;
    before_ = UnusualSettings(child_.Terminal());
    return child_.SetTerminal(before_);
  }
  void Signal(int signal) { child_.Signal(signal); }
  ChildEnd Wait() { return child_.Wait(); }
  bool TerminalAsBefore() const { return SameSettings(child_.Terminal(), before_); }

 private:
  ChildProcess child_;
  termios before_{};
};

TEST(TerminalTest, AnInterruptAnywhereEndsWith255AndLeavesNothingBehind) {
  for (const InterruptAt& at : kInterrupts) {
    SCOPED_TRACE(at.name);
    ScratchDirectory scratch;
    const std::string frames = scratch.File("frames");
    // The next capture is a pipe too: the program stops at the safe point right after the
    // interrupted capture, or else waits in the next one until the signal is in. However
    // slowly the signal travels, no frame after that one may be written. The pipes go in once
    // the start's checks, which refuse them, are done.
    const support::StartGate gate(scratch.File("gate"));
    const std::string next_capture = frames + "/" + FrameName(at.frame + 1);
    std::vector<std::string> command{VGASHOW_PROGRAM, "--headless", "--fps", "0",
                                     "--frames",      frames};
    for (const std::string& option : gate.Options()) command.push_back(option);
    TerminalRun run;
    ASSERT_TRUE(run.Start(command));
    ASSERT_TRUE(support::StartGate::WaitForDirectory(frames, 120));
    ASSERT_EQ(mkfifo((frames + "/" + at.capture).c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(next_capture.c_str(), 0600), 0);
    ASSERT_TRUE(gate.Open(120));
    ASSERT_TRUE(support::DrainWhenWritten(frames + "/" + at.capture, 120));
    run.Signal(at.signal);
    std::future<ChildEnd> ending = std::async(std::launch::async, [&run] { return run.Wait(); });
    DrainUnlessEnded(next_capture, [&ending] {
      return ending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    const ChildEnd end = ending.get();
    EXPECT_EQ(end.code, 255);
    EXPECT_EQ(end.err, "");
    EXPECT_TRUE(end.nothing_left);
    EXPECT_TRUE(run.TerminalAsBefore());
    // The two pipes are not files: the frames before them are.
    EXPECT_EQ(LastFrameWritten(frames), std::max(at.frame - 1, 0));
  }
}

// The program's blocks in the order it asks for them: the decode buffer, the song, the title's
// packed picture, the two frames, then the packed pictures of the wave (one for both) and the
// ribbon.
const unsigned kBlockSizes[] = {64800, 65018, 64768, 64000, 64000, 64768, 64768};

TEST(TerminalTest, EachBlockThatCannotBeHadEndsTheRunWithOneClearLine) {
  for (size_t block = 1; block <= std::size(kBlockSizes); ++block) {
    SCOPED_TRACE(block);
    TerminalRun run;
    ASSERT_TRUE(run.Start({VGASHOW_PROGRAM, "--headless", "--fps", "0"},
                          {{"VGASHOW_FAIL_ALLOCATION", std::to_string(block)}}));
    const ChildEnd end = run.Wait();
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.err, "vgashow: out of memory: a block of " +
                           std::to_string(kBlockSizes[block - 1]) +
                           " bytes could not be had; free some memory and run it again\n");
    EXPECT_TRUE(end.nothing_left);
    EXPECT_TRUE(run.TerminalAsBefore());
  }
}

TEST(TerminalTest, ARunThatGetsEveryBlockEndsWith0) {
  TerminalRun run;
  ASSERT_TRUE(run.Start({VGASHOW_PROGRAM, "--headless", "--fps", "0"},
                        {{"VGASHOW_FAIL_ALLOCATION", std::to_string(std::size(kBlockSizes) + 1)}}));
  const ChildEnd end = run.Wait();
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(end.err, "");
  EXPECT_TRUE(end.nothing_left);
  EXPECT_TRUE(run.TerminalAsBefore());
}

}  // namespace
}  // namespace faults
