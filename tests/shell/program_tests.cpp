/*
 * Runs the whole program in a death test's child process and judges it by exit code and by what
 * reaches stderr. RunProgramWith powers on a machine, installs a front end and hands
 * shell::RunProgram to support::RunAsProgram, which exits the child with the run's code. The front
 * end's teardown prints one line on the machine's state, and the cases match it against kCleanEnd.
 */
#include "shell/program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "pc/services/interrupts.h"
#include "pc/services/keyboard.h"
#include "pc/services/process.h"
#include "pc/services/text_screen.h"
#include "pc/services/video.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/powered_machine.h"
#include "tests/support/test_front_end.h"

namespace {

// Installed as the program's own front end; leaving the program tears it down, and it tells
// stderr what the machine looked like then. A SIGINT is raised at `interrupt_at_frame`.
std::unique_ptr<pc::FrontEnd> EndStateReporter(int interrupt_at_frame = 0) {
  auto front_end = std::make_unique<support::TestFrontEnd>();
  front_end->on_frame = [interrupt_at_frame](int index, const uint8_t*) {
    // Indexes count from 0: 300 raises the signal at index 299, and the default 0 matches no
    // frame.
    if (index + 1 == interrupt_at_frame) std::raise(SIGINT);
    pc::EndAtSafePoint();
  };
  // The vector is captured here, as the front end is made, so that must happen before the program
  // hooks the timer.
  front_end->on_teardown = [bios_timer = pc::GetVector(pc::kTimerVector)] {
    const auto& screen = pc::CurrentTextScreen();
    bool blank = true;
    for (const auto& row : screen.cells) {
      for (const auto& cell : row) blank = blank && cell.character == ' ' && cell.attribute == 0x07;
    }
    std::fprintf(
        stderr, "end: mode %02X, colours %02X, cursor %d,%d, shape %d-%d, %s, %s\n",
        pc::CurrentVideoMode(), screen.attribute, screen.cursor_column, screen.cursor_row,
        screen.cursor_start_line, screen.cursor_end_line, blank ? "blank" : "not blank",
        pc::GetVector(pc::kTimerVector) == bios_timer ? "timer given back" : "timer still hooked");
  };
  return front_end;
}

// The closing $ lets nothing follow this line on stderr, while text before it still matches.
constexpr const char* kCleanEnd =
    "end: mode 03, colours 07, cursor 1,1, shape 6-7, blank, timer given back\n$";

// Takes a function rather than a finished front end, because EndStateReporter reads the timer
// vector and needs the new machine installed first.
void RunProgramWith(std::unique_ptr<pc::FrontEnd> (*make_front_end)(),
                    uint32_t failing_allocation = 0) {
  pc::MachineOptions options;
  options.data_path = VGASHOW_STREAM_FILE;
  options.failing_allocation = failing_allocation;
  pc::Machine& machine = support::PowerOn(options);
  pc::InstallFrontEnd(make_front_end());
  support::RunAsProgram(machine, [] { shell::RunProgram(VGASHOW_STREAM_FILE); });
}

using ProgramDeathTest = MachineTest;

TEST_F(ProgramDeathTest, TheRunEndsInClearedGreyTextWithTheCursorBackAndExitCode0) {
  EXPECT_EXIT(RunProgramWith([] { return EndStateReporter(); }), ::testing::ExitedWithCode(0),
              kCleanEnd);
}

TEST_F(ProgramDeathTest, AnInterruptDuringTheShowRestoresEverythingAndExits255) {
  EXPECT_EXIT(RunProgramWith([] { return EndStateReporter(300); }),
              ::testing::ExitedWithCode(pc::kExitUserInterrupt), kCleanEnd);
}

TEST_F(ProgramDeathTest, EachBlockThatCannotBeHadEndsTheRunCleanlyWithOneLine) {
  // The decode buffer, the song, the title's packed buffer, the two frames, the wave's packed
  // buffer and the ribbon's: every block the run asks for.
  for (const uint32_t failing : {1, 2, 3, 4, 5, 6, 7}) {
    // With ^ here and $ in kCleanEnd, the two lines must be all of stderr; a second message line
    // would fail.
    EXPECT_EXIT(RunProgramWith([] { return EndStateReporter(); }, failing),
                ::testing::ExitedWithCode(pc::kExitFailure),
                std::string("^vgashow: out of memory[^\n]*\n") + kCleanEnd)
        << "allocation " << failing;
  }
}

}  // namespace
