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
#include "pc/interrupts.h"
#include "pc/machine.h"
#include "pc/process.h"
#include "pc/text_screen_state.h"
#include "pc/vga_state.h"
#include "pc/video.h"
#include "shell/program.h"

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

// Wraps the real headless front end, raises the signal on the way in at the chosen call, and
// tells stderr what the machine looked like once the program tore it down.
class InterruptingFrontEnd final : public pc::FrontEnd {
 public:
  InterruptingFrontEnd(const InterruptCase& at, std::unique_ptr<pc::FrontEnd> inner)
      : at_(at), inner_(std::move(inner)), bios_timer_(pc::GetVector(pc::kTimerVector)) {}

  ~InterruptingFrontEnd() override {
    inner_.reset();
    ReportEndState();
  }

  void FrameCompleted() override {
    ++frames_;
    Arrive(Point::kFrame, frames_);
    inner_->FrameCompleted();
  }
  void WaitForKey() override {
    Arrive(Point::kKeyWait, ++waits_);
    inner_->WaitForKey();
  }
  void Delay(uint16_t milliseconds) override {
    Arrive(Point::kDelay, ++delays_);
    inner_->Delay(milliseconds);
  }
  void KeyPolled() override { inner_->KeyPolled(); }
  void ScreenChanged() override {
    if (frames_ > 0 && pc::CurrentVideoMode() == pc::kTextMode) {
      Arrive(Point::kTextScreenAfterShow, ++text_changes_after_show_);
    }
    inner_->ScreenChanged();
  }

 private:
  void Arrive(Point point, int count) {
    if (point == at_.point && count == at_.nth) std::raise(at_.signal);
  }

  void ReportEndState() const {
    const auto& screen = pc::CurrentTextScreen();
    bool blank = true;
    for (const auto& row : screen.cells) {
      for (const auto& cell : row) blank = blank && cell.character == ' ' && cell.attribute == 0x07;
    }
    const bool timer_back = pc::GetVector(pc::kTimerVector) == bios_timer_;
    std::fprintf(stderr, "end: mode %02X, shape %d-%d, %s, %s\n", pc::CurrentVideoMode(),
                 screen.cursor_start_line, screen.cursor_end_line, blank ? "blank" : "not blank",
                 timer_back ? "timer given back" : "timer still hooked");
  }

  InterruptCase at_;
  std::unique_ptr<pc::FrontEnd> inner_;
  pc::InterruptHandler bios_timer_;
  int frames_ = 0;
  int waits_ = 0;
  int delays_ = 0;
  int text_changes_after_show_ = 0;
};

void RunInterrupted(const InterruptCase& at) {
  pc::MachineOptions options;
  options.data_path = VGASHOW_STREAM_FILE;
  options.random_seed = 1;
  pc::ResetMachine(options);
  frontends::HeadlessOptions headless;
  headless.frames_per_second = 0;
  pc::InstallFrontEnd(
      std::make_unique<InterruptingFrontEnd>(at, frontends::CreateHeadlessFrontEnd(headless)));
  pc::WatchUserInterrupts();
  shell::RunProgram();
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
