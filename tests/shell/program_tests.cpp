#include "shell/program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/process.h"
#include "pc/text_screen_state.h"
#include "pc/vga_state.h"
#include "pc/video.h"
#include "tests/support/machine_fixture.h"

namespace {

// Installed as the program's own front end; leaving the program tears it down, and it tells
// stderr what the machine looked like then.
class EndStateReporter : public pc::FrontEnd {
 public:
  explicit EndStateReporter(int interrupt_at_frame = 0)
      : interrupt_at_frame_(interrupt_at_frame), bios_timer_(pc::GetVector(pc::kTimerVector)) {}
  ~EndStateReporter() override {
    const auto& screen = pc::CurrentTextScreen();
    bool blank = true;
    for (const auto& row : screen.cells) {
      for (const auto& cell : row) blank = blank && cell.character == ' ' && cell.attribute == 0x07;
    }
    std::fprintf(
        stderr, "end: mode %02X, colours %02X, cursor %d,%d, shape %d-%d, %s, %s\n",
        pc::CurrentVideoMode(), screen.attribute, screen.cursor_column, screen.cursor_row,
        screen.cursor_start_line, screen.cursor_end_line, blank ? "blank" : "not blank",
        pc::GetVector(pc::kTimerVector) == bios_timer_ ? "timer given back" : "timer still hooked");
  }
  void FrameCompleted() override {
    if (++frames_ == interrupt_at_frame_) std::raise(SIGINT);
    pc::EndIfUserInterrupted();
  }
  void WaitForKey() override { pc::QueueKey({' ', 0x39}); }
  void Delay(uint16_t) override {}
  void KeyPolled() override {}
  void ScreenChanged() override {}

 private:
  int frames_ = 0;
  int interrupt_at_frame_;
  pc::InterruptHandler bios_timer_;
};

constexpr const char* kCleanEnd =
    "end: mode 03, colours 07, cursor 1,1, shape 6-7, blank, timer given back\n$";

void RunProgramWith(std::unique_ptr<pc::FrontEnd> (*make_front_end)()) {
  pc::MachineOptions options;
  options.data_path = VGASHOW_STREAM_FILE;
  pc::ResetMachine(options);
  pc::InstallFrontEnd(make_front_end());
  pc::WatchUserInterrupts();
  shell::RunProgram();
}

using ProgramDeathTest = MachineTest;

TEST_F(ProgramDeathTest, TheRunEndsInClearedGreyTextWithTheCursorBackAndExitCode0) {
  EXPECT_EXIT(RunProgramWith([]() -> std::unique_ptr<pc::FrontEnd> {
                return std::make_unique<EndStateReporter>();
              }),
              ::testing::ExitedWithCode(0), kCleanEnd);
}

TEST_F(ProgramDeathTest, AnInterruptDuringTheShowRestoresEverythingAndExits255) {
  EXPECT_EXIT(RunProgramWith([]() -> std::unique_ptr<pc::FrontEnd> {
                return std::make_unique<EndStateReporter>(300);
              }),
              ::testing::ExitedWithCode(pc::kExitUserInterrupt), kCleanEnd);
}

TEST_F(ProgramDeathTest, EachBlockThatCannotBeHadEndsTheRunCleanlyWithOneLine) {
  // The decode buffer, the song, the title's packed buffer, the two frames, the wave's packed
  // buffer and the ribbon's: every block the run asks for.
  for (const char* failing : {"1", "2", "3", "4", "5", "6", "7"}) {
    EXPECT_EXIT(
        {
          setenv("VGASHOW_FAIL_ALLOCATION", failing, 1);
          RunProgramWith([]() -> std::unique_ptr<pc::FrontEnd> {
            return std::make_unique<EndStateReporter>();
          });
        },
        ::testing::ExitedWithCode(pc::kExitFailure),
        std::string("^vgashow: out of memory[^\n]*\n") + kCleanEnd)
        << "allocation " << failing;
  }
}

}  // namespace
