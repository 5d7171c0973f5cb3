#include "frontends/web/paced_page.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "frontends/frame_schedule.h"
#include "frontends/web/page_sound_clock.h"
#include "frontends/web/web_page.h"
#include "frontends/web/web_screen.h"
#include "pc/services/key_names.h"
#include "pc/services/keyboard.h"
#include "pc/sound_volume.h"
#include "pc/text_renderer.h"

namespace frontends {

namespace {

// The browser gets its turn at least this often, also while the program polls the keyboard.
constexpr double kTurnEveryMilliseconds = 33;
// Longest sleep in a wait, so that the sound stays fed and keys are seen.
constexpr double kWaitSliceMilliseconds = 10;
constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;

std::optional<pc::KeyWord> KeyWordFor(const std::string& name) {
  if (auto key = pc::KeyWordByName(name)) return key;
  // Other printable keys carry their character, as the BIOS gives keys it has no table for.
  if (name.size() == 1) return pc::KeyWord{static_cast<uint8_t>(name[0]), 0};
  return std::nullopt;
}

class PacedPage final : public pc::FrontEnd {
 public:
  PacedPage(pc::Machine& machine, const PageOptions& options)
      : machine_(machine),
        keys_(options.run.keys),
        pacer_(WallClockPace(options.run.frames_per_second, kMicrosecondsPerSecond)),
        clock_(machine, options.sound, options.rate_hz),
        origin_ms_(emscripten_get_now()) {}

  // The program has ended: the page keeps its last screen and offers to play again.
  ~PacedPage() override {
    Show();
    page::Ended();
  }

  void FrameCompleted(pc::Cycles, const pc::ScreenView&) override {
    WaitUntil(NextFrameDue());
    Show();
    keys_.FrameCompleted();
    page::FrameCompleted(keys_.frames_completed());
  }

  void WaitForKey() override {
    pacer_.ProgramWaited();
    if (keys_.AnswerWait()) return;
    page::SetWaitingForKey(true);
    const uint64_t keys_before = keys_typed_;
    while (keys_typed_ == keys_before) {
      if (BlinkPhase() != shown_blink_phase_ || dirty_) Show();
      Sleep(kWaitSliceMilliseconds);
      TakeKeys();
      clock_.Drive();
    }
    page::SetWaitingForKey(false);
  }

  void Delay(uint16_t milliseconds) override {
    pacer_.ProgramWaited();
    WaitUntil(emscripten_get_now() + milliseconds);
  }

  void KeyPolled() override {
    TakeKeys();
    clock_.Drive();
    if (emscripten_get_now() - last_turn_ms_ >= kTurnEveryMilliseconds) Sleep(0);
  }

  void TakeWaitingKeys() override { TakeKeys(); }
  void ScreenChanged() override { dirty_ = true; }

 private:
  // The frame schedule counts microseconds of the page's clock.
  double NextFrameDue() {
    if (!pacer_.paced()) return emscripten_get_now();
    const auto now = static_cast<uint64_t>(emscripten_get_now() * 1000);
    return static_cast<double>(pacer_.Due(now)) / 1000;
  }

  uint32_t Refresh() const {
    return static_cast<uint32_t>((emscripten_get_now() - origin_ms_) * pc::kTextRefreshHz / 1000);
  }
  uint32_t BlinkPhase() const { return Refresh() / pc::kRefreshesPerBlinkPhase; }

  void Show() {
    const uint32_t refresh = Refresh();
    page::Present(screen_, machine_.screen(), refresh, clock_.PicturePosition());
    shown_blink_phase_ = refresh / pc::kRefreshesPerBlinkPhase;
    dirty_ = false;
  }

  void Sleep(double milliseconds) {
    emscripten_sleep(static_cast<unsigned>(std::max(0.0, std::floor(milliseconds))));
    last_turn_ms_ = emscripten_get_now();
  }

  void WaitUntil(double deadline_ms) {
    TakeKeys();
    clock_.Drive();
    if (emscripten_get_now() - last_turn_ms_ >= kTurnEveryMilliseconds) Sleep(0);
    for (double now = emscripten_get_now(); now < deadline_ms; now = emscripten_get_now()) {
      Sleep(std::min(deadline_ms - now, kWaitSliceMilliseconds));
      TakeKeys();
      clock_.Drive();
      if (dirty_) Show();
    }
  }

  void TakeKeys() {
    if (page::Paused()) HoldWhilePaused();
    if (const uint32_t volume = page::VolumePercent(); volume != pc::SoundVolume()) {
      pc::SetSoundVolume(volume);
    }
    while (const auto name = page::TakeKey()) {
      if (const auto key = KeyWordFor(*name)) {
        pc::QueueKey(*key);
        ++keys_typed_;
      }
    }
  }

  // The machine's clocks stand still, and with them the show and the music (the page stops its
  // audio output); everything timed from the page's clock moves on by the pause when it ends.
  void HoldWhilePaused() {
    const double paused_at = emscripten_get_now();
    while (page::Paused()) {
      if (dirty_) Show();
      Sleep(kWaitSliceMilliseconds);
    }
    const double paused_for = emscripten_get_now() - paused_at;
    origin_ms_ += paused_for;
    pacer_.Postpone(static_cast<uint64_t>(paused_for * 1000));
    clock_.SkipPause();
  }

  pc::Machine& machine_;
  ScriptedKeys keys_;
  FramePacer pacer_;
  PageSoundClock clock_;
  double origin_ms_;
  WebScreen screen_;
  uint64_t keys_typed_ = 0;
  bool dirty_ = true;
  uint32_t shown_blink_phase_ = 0;
  double last_turn_ms_ = 0;
};

}  // namespace

std::unique_ptr<pc::FrontEnd> CreatePacedPage(pc::Machine& machine, const PageOptions& options) {
  return std::make_unique<PacedPage>(machine, options);
}

}  // namespace frontends
