/*
 * Exercises the front end that runs without a screen or keyboard, taking keys from a script and
 * time from the machine's clock. Start builds and installs it, after which the tests call platform
 * functions such as FrameCompleted, WaitMilliseconds and ReadKeyCode and compare the clock, the
 * keys or the files that result. Times are in timer input cycles, kTimerInputHz to the second. The
 * last test raises a real SIGINT, so it runs in child processes.
 */
#include "platform/headless/headless_front_end.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine_fixture.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine_time.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "platform/video.h"
#include "temp_directory.h"

namespace {

using platform::Cycles;
using platform::kTimerInputHz;
using platform::MachineNow;

class HeadlessTest : public MachineTest {
 protected:
  // Set text_dump_path_ before calling this, because the options take it here. The fixture owns
  // the front end and the platform gets only a raw pointer, which TearDown clears before the
  // member is destroyed.
  void Start(const std::string& keys = "", uint32_t fps = 35) {
    platform::HeadlessOptions options;
    options.frames_per_second = fps;
    std::string error;
    ASSERT_TRUE(platform::ParseKeyScript(keys, options.keys, error)) << error;
    options.text_dump_path = text_dump_path_;
    front_end_ = platform::CreateHeadlessFrontEnd(options);
    platform::SetFrontEnd(front_end_.get());
  }
  std::string text_dump_path_;
  std::unique_ptr<platform::FrontEnd> front_end_;
};

TEST_F(HeadlessTest, FramesAreDueAtExactFractionsOfASecondFromTheFirst) {
  for (uint32_t fps : {35u, 70u, 7u}) {
    // Reset detaches the previous front end before Start replaces and destroys it, and it takes
    // the clock back to zero for the next rate.
    Reset(platform::MachineOptions{});
    Start("", fps);
    platform::RunMachineUntil(1000);
    platform::FrameCompleted();
    const Cycles first = MachineNow();
    EXPECT_EQ(first, 1000u) << "the first frame sets the schedule";
    for (uint32_t k = 1; k <= fps; ++k) {
      platform::FrameCompleted();
      // Each due time is worked out from the first frame and rounded down once, so fractions do
      // not pile up. At 35 fps a period is 34090.9 cycles: frame 2 is due at 68181, not at 2 *
      // 34090 = 68180.
      ASSERT_EQ(MachineNow() - first, Cycles{k} * kTimerInputHz / fps)
          << fps << " fps, frame " << k;
    }
  }
}

TEST_F(HeadlessTest, UnpacedFramesLetNoTimePass) {
  // A rate of 0 turns pacing off.
  Start("", 0);
  for (int i = 0; i < 100; ++i) platform::FrameCompleted();
  EXPECT_EQ(MachineNow(), 0u);
}

TEST_F(HeadlessTest, DelaysAddUpExactly) {
  Start();
  // A millisecond is 1193.182 cycles. Dropping the fraction on each call would leave the total 182
  // cycles short after a thousand calls.
  for (int i = 0; i < 1000; ++i) platform::WaitMilliseconds(1);
  EXPECT_EQ(MachineNow(), Cycles{kTimerInputHz});
  platform::WaitMilliseconds(3);
  EXPECT_EQ(MachineNow(), Cycles{kTimerInputHz} + 3579u) << "3 ms is 3579.546 cycles";
}

TEST_F(HeadlessTest, AFrameAfterALongerDelayIsNotHeldAndTheNextIsDueAFramePeriodLater) {
  Start();
  platform::FrameCompleted();
  // 50 ms is longer than the 28.6 ms frame period, so the next frame is already late. It completes
  // at once and becomes the new start of the schedule.
  platform::WaitMilliseconds(50);
  const Cycles after_delay = MachineNow();
  platform::FrameCompleted();
  EXPECT_EQ(MachineNow(), after_delay);
  platform::FrameCompleted();
  EXPECT_EQ(MachineNow() - after_delay, Cycles{kTimerInputHz} / 35);

  platform::WaitMilliseconds(10);
  const Cycles short_delay_end = MachineNow();
  platform::FrameCompleted();
  // Two periods are multiplied before dividing, as the schedule still counts from the late frame;
  // the 10 ms are absorbed in the wait.
  EXPECT_EQ(MachineNow() - after_delay, Cycles{2} * kTimerInputHz / 35)
      << "a delay shorter than the frame period keeps the schedule";
  EXPECT_GT(MachineNow(), short_delay_end);
}

TEST_F(HeadlessTest, ScriptedKeysArriveOnceTheirFrameHasCompleted) {
  // A number before the colon is the frame after which the key arrives. Two keys share frame 2,
  // and "up" reads as 0 followed by 0x48.
  Start("2:a,2:up,3:esc");
  platform::FrameCompleted();
  EXPECT_FALSE(platform::KeyWaiting());
  platform::FrameCompleted();
  ASSERT_TRUE(platform::KeyWaiting());
  EXPECT_EQ(platform::ReadKeyCode(), 'a');
  EXPECT_EQ(platform::ReadKeyCode(), 0);
  EXPECT_EQ(platform::ReadKeyCode(), 0x48);
  EXPECT_FALSE(platform::KeyWaiting());
  platform::FrameCompleted();
  EXPECT_EQ(platform::ReadKeyCode(), 27);
}

TEST_F(HeadlessTest, WaitsTakeTheScriptedAnswersInOrderThenTheSpaceBar) {
  // Entries marked "wait" belong to no frame; one is used each time a read finds the queue empty.
  // The second half of F1 is still pending after its 0, so reading 0x3B uses up no further answer.
  Start("wait:enter,wait:f1");
  EXPECT_EQ(platform::ReadKeyCode(), 13);
  EXPECT_EQ(platform::ReadKeyCode(), 0);
  EXPECT_EQ(platform::ReadKeyCode(), 0x3B);
  EXPECT_EQ(platform::ReadKeyCode(), ' ');
  EXPECT_EQ(platform::ReadKeyCode(), ' ');
}

TEST_F(HeadlessTest, AQueuedKeyIsReadWithoutTakingAScriptedAnswer) {
  Start("wait:b");
  platform::QueueKey({'q', 0x10});
  EXPECT_EQ(platform::ReadKeyCode(), 'q');
  EXPECT_EQ(platform::ReadKeyCode(), 'b');
}

TEST_F(HeadlessTest, TheTextDumpIsWrittenAtTheFirstWaitOnly) {
  TempDirectory directory;
  text_dump_path_ = directory.File("page.txt");
  Start();
  platform::WriteText("first page");
  // The read is made for its side effect: waiting for a key triggers the dump.
  platform::ReadKeyCode();
  platform::ClearScreen();
  platform::WriteText("second page");
  // A dump at this wait too would replace the text with "second page".
  platform::ReadKeyCode();
  std::ifstream dump(text_dump_path_);
  std::string first_line;
  std::getline(dump, first_line);
  EXPECT_EQ(first_line.substr(0, 10), "first page");
}

TEST_F(HeadlessTest, TextScreensGoToTheFramesDirectoryAtEachWait) {
  TempDirectory directory;
  std::string error;
  ASSERT_TRUE(platform::StartFrameCapture(directory.path().string(), error)) << error;
  Start();
  platform::ReadKeyCode();
  platform::ReadKeyCode();
  EXPECT_TRUE(std::filesystem::exists(directory.File("text-000001.png")));
  EXPECT_TRUE(std::filesystem::exists(directory.File("text-000002.png")));
  // No frame was completed, and the text pictures are named apart from the frame pictures.
  EXPECT_FALSE(std::filesystem::exists(directory.File("000001.png")));
}

using HeadlessDeathTest = HeadlessTest;

void SayRestored() {
  std::fputs("restored\n", stderr);
}

TEST_F(HeadlessDeathTest, AnInterruptEndsTheRunAtTheNextSafePoint) {
  struct Case {
    const char* where;
    void (*safe_point)();
  };
  // Lambdas without captures convert to the plain function pointer in Case.
  const Case cases[] = {
      {"frame", [] { platform::FrameCompleted(); }},
      {"delay", [] { platform::WaitMilliseconds(5); }},
      {"poll", [] { platform::KeyWaiting(); }},
      {"key wait", [] { platform::ReadKeyCode(); }},
  };
  for (const auto& c : cases) {
    // The run ends in a child process, leaving the test program alive. "raised" ahead of
    // "restored" shows that the signal alone does not end the run, and the closing $ rules out
    // "went on" after the safe point.
    EXPECT_EXIT(
        {
          Start();
          platform::SetEmergencyRestore(SayRestored);
          platform::WatchUserInterrupts();
          std::raise(SIGINT);
          std::fputs("raised\n", stderr);
          c.safe_point();
          std::fputs("went on\n", stderr);
        },
        ::testing::ExitedWithCode(platform::kExitUserInterrupt), "raised\nrestored\n$")
        << c.where;
  }
}

}  // namespace
