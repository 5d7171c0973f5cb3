#include "frontends/web/headless_page.h"

#include <emscripten/emscripten.h>

#include "frontends/headless/headless_front_end.h"
#include "frontends/web/web_page.h"
#include "frontends/web/web_screen.h"

namespace frontends {

namespace {

// A turn costs a few milliseconds of the browser's timer, so a run does not take one a frame.
constexpr double kTurnEveryMilliseconds = 33;

class HeadlessPage final : public pc::FrontEnd {
 public:
  HeadlessPage(pc::Machine& machine, const PageOptions& options)
      : machine_(machine), virtual_time_(CreateHeadlessFrontEnd(options.run)) {}

  // The program has ended: the page keeps its last screen and offers to play again.
  ~HeadlessPage() override {
    page::Present(screen_, machine_.screen(), 0, page::kShowNow);
    page::Ended();
  }

  void FrameCompleted(pc::Cycles now, const pc::ScreenView& screen) override {
    virtual_time_->FrameCompleted(now, screen);
    page::FrameCompleted(++frames_completed_);
    TakeTurnIfDue();
  }

  void WaitForKey() override {
    TakeTurn();
    virtual_time_->WaitForKey();
  }

  void Delay(uint16_t milliseconds) override {
    virtual_time_->Delay(milliseconds);
    TakeTurnIfDue();
  }

  void KeyPolled() override { virtual_time_->KeyPolled(); }
  void ScreenChanged() override { virtual_time_->ScreenChanged(); }
  void TakeWaitingKeys() override { virtual_time_->TakeWaitingKeys(); }

 private:
  void TakeTurnIfDue() {
    if (emscripten_get_now() - last_turn_ms_ >= kTurnEveryMilliseconds) TakeTurn();
  }

  void TakeTurn() {
    page::Present(screen_, machine_.screen(), 0, page::kShowNow);
    emscripten_sleep(0);
    last_turn_ms_ = emscripten_get_now();
  }

  pc::Machine& machine_;
  std::unique_ptr<pc::FrontEnd> virtual_time_;
  WebScreen screen_;
  uint32_t frames_completed_ = 0;
  double last_turn_ms_ = 0;
};

}  // namespace

std::unique_ptr<pc::FrontEnd> CreateHeadlessPage(pc::Machine& machine, const PageOptions& options) {
  return std::make_unique<HeadlessPage>(machine, options);
}

}  // namespace frontends
