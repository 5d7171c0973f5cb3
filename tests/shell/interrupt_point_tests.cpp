// SIGINT and SIGTERM at chosen points of a whole headless run: the program leaves with exit
// code 255 and puts the machine back as the normal end does.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "frontends/headless/headless_front_end.h"
#include "pc/front_end.h"
#include "pc/machine.h"
#include "pc/services/interrupts.h"
#include "pc/services/process.h"
#include "pc/services/text_screen.h"
#include "pc/services/video.h"
#include "shell/program.h"
#include "tests/support/powered_machine.h"
#include "tests/support/test_front_end.h"

namespace faults {
namespace {

// Where a run is interrupted: the nth call of one kind that the program makes of its front end.
enum class Point { kKeyWait, kFrame, kDelay, kTextScreenAfterShow };

struct InterruptCase {
  const char* name;
  Point point;
  int nth;
  int signal;
};

// Frames: 1 black, 2 to 1236 the plate, then its zoom, 1269 to 2133 the wave, 2135 to 2945
// the ribbon, then its zoom; delays: 31 in each zoom.
const InterruptCase kCases[] = {
    {"CreditsWaitSigint", Point::kKeyWait, 1, SIGINT},
    {"CreditsWaitSigterm", Point::kKeyWait, 1, SIGTERM},
    {"FirstFrameSigterm", Point::kFrame, 1, SIGTERM},
    {"PlateSigint", Point::kFrame, 600, SIGINT},
    {"PlateZoomSigterm", Point::kDelay, 5, SIGTERM},
    {"PlateZoomLastStepSigint", Point::kDelay, 31, SIGINT},
    {"WaveSigterm", Point::kFrame, 1700, SIGTERM},
    {"WaveSigint", Point::kFrame, 2100, SIGINT},
    {"RibbonSigint", Point::kFrame, 2500, SIGINT},
    {"RibbonZoomSigterm", Point::kDelay, 40, SIGTERM},
    {"AfterTheShowSigint", Point::kTextScreenAfterShow, 1, SIGINT},
    {"AfterTheShowSigterm", Point::kTextScreenAfterShow, 1, SIGTERM},
};

void ReportEndState(pc::InterruptHandler bios_timer) {
  const auto& screen = pc::CurrentTextScreen();
  bool blank = true;
  for (const auto& row : screen.cells) {
    for (const auto& cell : row) blank = blank && cell.character == ' ' && cell.attribute == 0x07;
  }
  const bool timer_back = pc::GetVector(pc::kTimerVector) == bios_timer;
  std::fprintf(stderr, "end: mode %02X, shape %d-%d, %s, %s\n", pc::CurrentVideoMode(),
               screen.cursor_start_line, screen.cursor_end_line, blank ? "blank" : "not blank",
               timer_back ? "timer given back" : "timer still hooked");
}

// Wraps the real headless front end, raises the signal on the way in at the chosen call, and
// tells stderr what the machine looked like once the program tore it down.
std::unique_ptr<pc::FrontEnd> InterruptingFrontEnd(const InterruptCase& at,
                                                   std::unique_ptr<pc::FrontEnd> inner) {
  auto front_end = std::make_unique<support::TestFrontEnd>(std::move(inner));
  const auto arrive = [at](Point point, int count) {
    if (point == at.point && count == at.nth) std::raise(at.signal);
  };
  front_end->on_frame = [arrive](int index, const uint8_t*) { arrive(Point::kFrame, index + 1); };
  front_end->on_key_wait = [arrive](int wait) { arrive(Point::kKeyWait, wait); };
  front_end->on_delay = [arrive](int delay) { arrive(Point::kDelay, delay); };
  support::TestFrontEnd* const seen = front_end.get();
  front_end->on_screen_changed = [arrive, seen, changes_after_show = 0]() mutable {
    if (seen->frames > 0 && pc::CurrentVideoMode() == pc::kTextMode) {
      arrive(Point::kTextScreenAfterShow, ++changes_after_show);
    }
  };
  front_end->on_teardown = [bios_timer = pc::GetVector(pc::kTimerVector)] {
    ReportEndState(bios_timer);
  };
  return front_end;
}

void RunInterrupted(const InterruptCase& at) {
  pc::MachineOptions options;
  options.data_path = VGASHOW_STREAM_FILE;
  options.random_seed = 1;
  pc::Machine& machine = support::PowerOn(options);
  frontends::RunOptions headless;
  headless.frames_per_second = 0;
  pc::InstallFrontEnd(InterruptingFrontEnd(at, frontends::CreateHeadlessFrontEnd(headless)));
  support::RunAsProgram(machine, [] { shell::RunProgram(VGASHOW_STREAM_FILE); });
}

TEST(InterruptPointDeathTest, EachInterruptEndsWith255AndTheMachineAsTheNormalEndLeavesIt) {
  for (const InterruptCase& at : kCases) {
    EXPECT_EXIT(RunInterrupted(at), ::testing::ExitedWithCode(pc::kExitUserInterrupt),
                "end: mode 03, shape 6-7, blank, timer given back\n$")
        << at.name;
  }
}

}  // namespace
}  // namespace faults
