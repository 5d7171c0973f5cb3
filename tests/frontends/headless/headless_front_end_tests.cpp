/*
 * Drives the headless front end and checks the machine clock, the scripted keys, the captures and
 * the end of a run on an interrupt. Start parses a key script, creates the front end and installs
 * it with pc::SetFrontEnd; from then on the tests reach it through pc calls such as
 * FrameCompleted, WaitMilliseconds and ReadKeyCode. Times are compared as exact cycle counts from
 * MachineNow, so Start has to come before the calls whose timing or keys are checked.
 */
#include "frontends/headless/headless_front_end.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "capture/frame_capture.h"
#include "capture/text_capture.h"
#include "pc/machine_time.h"
#include "pc/services/dos_clock.h"
#include "pc/services/keyboard.h"
#include "pc/services/process.h"
#include "pc/services/text_screen.h"
#include "pc/services/video.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/scratch_directory.h"

namespace {

using pc::Cycles;
using pc::kTimerInputHz;
using pc::MachineNow;

class HeadlessTest : public MachineTest {
 protected:
  // A rate of 0 turns pacing off. A script that does not parse fails the test and returns from
  // Start before a front end is installed.
  void Start(const std::string& keys = "", uint32_t fps = 35) {
    frontends::RunOptions options;
    options.frames_per_second = fps;
    std::string error;
    ASSERT_TRUE(frontends::ParseKeyScript(keys, options.keys, error)) << error;
    front_end_ = frontends::CreateHeadlessFrontEnd(options);
    pc::SetFrontEnd(front_end_.get());
  }
  // Owns the front end. pc::SetFrontEnd gets only the raw pointer, so this object must outlive the
  // pc calls that use it.
  std::unique_ptr<pc::FrontEnd> front_end_;
};

struct FrameTimes {
  uint32_t fps;
  // Frame k after the first, and the timer-input cycles (1193182 a second) it is due after it.
  std::vector<std::pair<uint32_t, Cycles>> due;
};

// Each frame is due at its exact fraction of a second, rounded down, so that the rounding never
// adds up: the last frame of each second falls on the second itself.
TEST_F(HeadlessTest, FramesAreDueAtExactFractionsOfASecondFromTheFirst) {
  // At 35 fps a frame lasts 34090.91 cycles. Frame 2 is due at 68181, not 68180, and adding 34090
  // thirty-five times would give 1193150, 32 cycles short of the second.
  const FrameTimes cases[] = {
      {35, {{1, 34090}, {2, 68181}, {3, 102272}, {35, 1193182}}},
      {70, {{1, 17045}, {2, 34090}, {69, 1176136}, {70, 1193182}}},
      {7, {{1, 170454}, {6, 1022727}, {7, 1193182}}},
  };
  for (const FrameTimes& c : cases) {
    Reset(pc::MachineOptions{});
    Start("", c.fps);
    // Starting at 1000 rather than 0 shows that the schedule counts from the first frame, not from
    // the start of the clock.
    pc::RunMachineUntil(1000);
    pc::FrameCompleted();
    const Cycles first = MachineNow();
    EXPECT_EQ(first, 1000u) << "the first frame sets the schedule";
    uint32_t frame = 0;
    for (const auto& [k, cycles] : c.due) {
      // The frame counter carries on from one entry to the next, so the entries of a case must be
      // in ascending order of k.
      while (frame < k) {
        pc::FrameCompleted();
        ++frame;
      }
      EXPECT_EQ(MachineNow() - first, cycles) << c.fps << " fps, frame " << k;
    }
  }
}

TEST_F(HeadlessTest, UnpacedFramesLetNoTimePass) {
  Start("", 0);
  for (int i = 0; i < 100; ++i) pc::FrameCompleted();
  EXPECT_EQ(MachineNow(), 0u);
}

TEST_F(HeadlessTest, DelaysAddUpExactly) {
  Start();
  // One millisecond is 1193.182 cycles. Dropping the fraction at each call would end at 1193000,
  // so the remainder has to be carried over.
  for (int i = 0; i < 1000; ++i) pc::WaitMilliseconds(1);
  EXPECT_EQ(MachineNow(), Cycles{kTimerInputHz});
  pc::WaitMilliseconds(3);
  EXPECT_EQ(MachineNow(), Cycles{kTimerInputHz} + 3579u) << "3 ms is 3579.546 cycles";
}

TEST_F(HeadlessTest, AFrameAfterALongerDelayIsNotHeldAndTheNextIsDueAFramePeriodLater) {
  Start();
  pc::FrameCompleted();
  // 50 ms is longer than the 28.6 ms frame period, so the next frame is already late: it completes
  // at once and becomes the new start of the schedule.
  pc::WaitMilliseconds(50);
  const Cycles after_delay = MachineNow();
  pc::FrameCompleted();
  EXPECT_EQ(MachineNow(), after_delay);
  pc::FrameCompleted();
  EXPECT_EQ(MachineNow() - after_delay, Cycles{kTimerInputHz} / 35);

  // 10 ms is about 11932 cycles, well inside a period, so the next frame is still held until 68181
  // cycles after the restart.
  pc::WaitMilliseconds(10);
  const Cycles short_delay_end = MachineNow();
  pc::FrameCompleted();
  EXPECT_EQ(MachineNow() - after_delay, Cycles{2} * kTimerInputHz / 35)
      << "a delay shorter than the frame period keeps the schedule";
  EXPECT_GT(MachineNow(), short_delay_end);
}

TEST_F(HeadlessTest, ScriptedKeysArriveOnceTheirFrameHasCompleted) {
  // Both keys of frame 2 are queued in script order. The arrow has no character, so it takes two
  // reads: 0, then its scan code 0x48.
  Start("2:a,2:up,3:esc");
  pc::FrameCompleted();
  EXPECT_FALSE(pc::KeyWaiting());
  pc::FrameCompleted();
  ASSERT_TRUE(pc::KeyWaiting());
  EXPECT_EQ(pc::ReadKeyCode(), 'a');
  EXPECT_EQ(pc::ReadKeyCode(), 0);
  EXPECT_EQ(pc::ReadKeyCode(), 0x48);
  EXPECT_FALSE(pc::KeyWaiting());
  pc::FrameCompleted();
  EXPECT_EQ(pc::ReadKeyCode(), 27);
}

TEST_F(HeadlessTest, WaitsTakeTheScriptedAnswersInOrderThenTheSpaceBar) {
  // Two answers serve three reads, because F1 is read as 0 and then 0x3B. Only the fourth read
  // falls back to the space bar.
  Start("wait:enter,wait:f1");
  EXPECT_EQ(pc::ReadKeyCode(), 13);
  EXPECT_EQ(pc::ReadKeyCode(), 0);
  EXPECT_EQ(pc::ReadKeyCode(), 0x3B);
  EXPECT_EQ(pc::ReadKeyCode(), ' ');
  EXPECT_EQ(pc::ReadKeyCode(), ' ');
}

TEST_F(HeadlessTest, AQueuedKeyIsReadWithoutTakingAScriptedAnswer) {
  Start("wait:b");
  pc::QueueKey({'q', 0x10});
  EXPECT_EQ(pc::ReadKeyCode(), 'q');
  EXPECT_EQ(pc::ReadKeyCode(), 'b');
}

TEST_F(HeadlessTest, TheTextDumpIsWrittenAtTheFirstWaitOnly) {
  support::ScratchDirectory directory;
  const std::string dump_path = directory.File("page.txt");
  const capture::TextDump dump_at_wait(machine().hooks(), dump_path);
  Start();
  pc::WriteText("first page");
  pc::ReadKeyCode();
  // A dump repeated at the second wait would begin with "second page", which the check on the
  // first line would catch.
  pc::ClearScreen();
  pc::WriteText("second page");
  pc::ReadKeyCode();
  std::ifstream dump(dump_path);
  std::string first_line;
  std::getline(dump, first_line);
  EXPECT_EQ(first_line.substr(0, 10), "first page");
}

TEST_F(HeadlessTest, TextScreensGoToTheFramesDirectoryAtEachWait) {
  support::ScratchDirectory directory;
  std::string error;
  const auto capture = capture::FrameCapture::Start(machine().hooks(), directory.path().string(),
                                                    false, true, 1, error);
  ASSERT_TRUE(capture) << error;
  Start();
  pc::ReadKeyCode();
  pc::ReadKeyCode();
  EXPECT_TRUE(std::filesystem::exists(directory.File("text-000001.png")));
  EXPECT_TRUE(std::filesystem::exists(directory.File("text-000002.png")));
  // The test completes no frame, so no picture with a plain frame number may appear.
  EXPECT_FALSE(std::filesystem::exists(directory.File("000001.png")));
}

using HeadlessDeathTest = HeadlessTest;

void SayRestored() {
  std::fputs("restored\n", stderr);
}

// The death test runs each case in a child process and matches its stderr. "raised" shows that the
// signal alone does not end the run, "restored" that the emergency restore ran, and the closing $
// rejects a run that got as far as "went on".
TEST_F(HeadlessDeathTest, AnInterruptEndsTheRunAtTheNextSafePoint) {
  struct Case {
    const char* where;
    void (*safe_point)();
  };
  const Case cases[] = {
      {"frame", [] { pc::FrameCompleted(); }},
      {"delay", [] { pc::WaitMilliseconds(5); }},
      {"poll", [] { pc::KeyWaiting(); }},
      {"key wait", [] { pc::ReadKeyCode(); }},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(support::RunAsProgram(machine(),
                                      [&] {
                                        Start();
                                        pc::SetEmergencyRestore(SayRestored);
                                        std::raise(SIGINT);
                                        std::fputs("raised\n", stderr);
                                        c.safe_point();
                                        std::fputs("went on\n", stderr);
                                      }),
                ::testing::ExitedWithCode(pc::kExitUserInterrupt), "raised\nrestored\n$")
        << c.where;
  }
}

}  // namespace
