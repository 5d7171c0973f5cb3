#include "frontends/web/web_front_end.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "frontends/headless/headless_front_end.h"
#include "frontends/web/web_page.h"
#include "frontends/web/web_screen.h"
#include "pc/key_names.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/sound.h"
#include "pc/text_renderer.h"

namespace frontends {

namespace {

// The browser gets its turn at least this often, and a headless run shows its latest frame
// then: a turn costs a few milliseconds of timer, so a headless run does not take one a frame.
constexpr double kTurnEveryMilliseconds = 33;
// Longest sleep in a wait, so that the sound stays fed and keys are seen.
constexpr double kWaitSliceMilliseconds = 10;
// How far the sound is rendered ahead of what the audio output plays: room for the tab to be
// busy this long without a gap.
constexpr uint32_t kSoundLeadMilliseconds = 100;
constexpr uint32_t kPushFrames = 1024;

std::optional<pc::KeyWord> KeyWordFor(const std::string& name) {
  if (auto key = pc::KeyWordByName(name)) return key;
  // Other printable keys carry their character, as the BIOS gives keys it has no table for.
  if (name.size() == 1) return pc::KeyWord{static_cast<uint8_t>(name[0]), 0};
  return std::nullopt;
}

class WebFrontEnd final : public pc::FrontEnd {
 public:
  explicit WebFrontEnd(const PageOptions& options)
      : options_(options),
        virtual_time_(options.headless ? CreateHeadlessFrontEnd(options.run) : nullptr),
        frame_period_ms_(options.run.frames_per_second ? 1000.0 / options.run.frames_per_second
                                                       : 0.0) {}

  // The program has ended: the page keeps its last screen and offers to play again.
  ~WebFrontEnd() override {
    Show();
    page::Ended();
  }

  void FrameCompleted() override {
    ++frames_completed_;
    if (virtual_time_) {
      virtual_time_->FrameCompleted();
      page::FrameCompleted(frames_completed_);
      TakeTurnIfDue();
      return;
    }
    StartClockOnce();
    WaitUntil(NextFrameDue());
    Show();
    page::FrameCompleted(frames_completed_);
    QueueScriptedFrameKeys();
  }

  void WaitForKey() override {
    if (virtual_time_) {
      Show();
      TakeTurn();
      virtual_time_->WaitForKey();
      return;
    }
    StartClockOnce();
    if (next_wait_key_ < options_.run.keys.at_waits.size()) {
      pc::QueueKey(options_.run.keys.at_waits[next_wait_key_++]);
      return;
    }
    page::SetWaitingForKey(true);
    const uint64_t keys_before = keys_typed_;
    while (keys_typed_ == keys_before) {
      if (BlinkPhase() != shown_blink_phase_ || dirty_) Show();
      Sleep(kWaitSliceMilliseconds);
      TakeKeys();
      DriveClock();
    }
    page::SetWaitingForKey(false);
  }

  void Delay(uint16_t milliseconds) override {
    if (virtual_time_) {
      virtual_time_->Delay(milliseconds);
      TakeTurnIfDue();
      return;
    }
    StartClockOnce();
    WaitUntil(emscripten_get_now() + milliseconds);
  }

  void KeyPolled() override {
    if (virtual_time_) {
      virtual_time_->KeyPolled();
      return;
    }
    StartClockOnce();
    TakeKeys();
    DriveClock();
    if (emscripten_get_now() - last_turn_ms_ >= kTurnEveryMilliseconds) TakeTurn();
  }

  void TakeWaitingKeys() override {
    if (virtual_time_) {
      virtual_time_->TakeWaitingKeys();
      return;
    }
    TakeKeys();
  }

  void ScreenChanged() override {
    dirty_ = true;
    if (virtual_time_) virtual_time_->ScreenChanged();
  }

 private:
  void StartClockOnce() {
    if (clock_started_) return;
    clock_started_ = true;
    origin_ms_ = clock_ms_ = emscripten_get_now();
    machine_origin_ = pc::MachineNow();
  }

  // Frame k after the anchor is due at anchor + k periods, so that the browser's late timers
  // do not add up; a frame later than a whole period starts the schedule again from itself.
  double NextFrameDue() {
    const double now = emscripten_get_now();
    const double due = schedule_anchor_ms_ + ++frames_since_anchor_ * frame_period_ms_;
    if (!scheduled_ || due + frame_period_ms_ < now) {
      scheduled_ = true;
      schedule_anchor_ms_ = now;
      frames_since_anchor_ = 0;
      return now;
    }
    return due;
  }

  uint32_t Refresh() const {
    if (virtual_time_) return 0;
    return static_cast<uint32_t>((emscripten_get_now() - origin_ms_) * pc::kTextRefreshHz / 1000);
  }
  uint32_t BlinkPhase() const { return Refresh() / pc::kRefreshesPerBlinkPhase; }

  void Show() {
    const uint32_t refresh = Refresh();
    screen_.Draw(refresh);
    page::Present(screen_.Rgba(), screen_.Width(), screen_.Height(), refresh);
    shown_blink_phase_ = refresh / pc::kRefreshesPerBlinkPhase;
    dirty_ = false;
  }

  void TakeTurn() {
    emscripten_sleep(0);
    last_turn_ms_ = emscripten_get_now();
  }

  // A headless run shows what it has reached each time the browser gets its turn.
  void TakeTurnIfDue() {
    if (emscripten_get_now() - last_turn_ms_ < kTurnEveryMilliseconds) return;
    Show();
    TakeTurn();
  }

  void Sleep(double milliseconds) {
    emscripten_sleep(static_cast<unsigned>(std::max(0.0, std::floor(milliseconds))));
    last_turn_ms_ = emscripten_get_now();
  }

  void WaitUntil(double deadline_ms) {
    TakeKeys();
    DriveClock();
    if (emscripten_get_now() - last_turn_ms_ >= kTurnEveryMilliseconds) TakeTurn();
    for (double now = emscripten_get_now(); now < deadline_ms; now = emscripten_get_now()) {
      Sleep(std::min(deadline_ms - now, kWaitSliceMilliseconds));
      TakeKeys();
      DriveClock();
      if (dirty_) Show();
    }
  }

  void TakeKeys() {
    while (const auto name = page::TakeKey()) {
      if (const auto key = KeyWordFor(*name)) {
        pc::QueueKey(*key);
        ++keys_typed_;
      }
    }
  }

  void QueueScriptedFrameKeys() {
    for (const auto& scripted : options_.run.keys.at_frames) {
      if (scripted.frame == frames_completed_) pc::QueueKey(scripted.key);
    }
  }

  // The main flow's clock follows the page's; the sound, and with it the timer interrupts,
  // follows the audio output once that plays, and the page's clock before.
  void DriveClock() {
    const double now = emscripten_get_now();
    const double elapsed_ms = now - clock_ms_;
    clock_ms_ = now;
    wall_cycles_ += elapsed_ms * pc::kTimerInputHz / 1000;
    pc::RunMachineUntil(machine_origin_ + static_cast<pc::Cycles>(wall_cycles_));
    if (!options_.sound) return;
    const int64_t played = page::AudioFramesPlayed();
    if (played == page::kAudioStarting) return;
    uint64_t due = 0;
    if (played == page::kNoAudio) {
      wall_frames_ += elapsed_ms * options_.rate_hz / 1000;
      due = static_cast<uint64_t>(wall_frames_);
    } else {
      if (!audio_playing_) {
        audio_playing_ = true;
        audio_origin_ = frames_pulled_;
      }
      due = audio_origin_ + static_cast<uint64_t>(played) +
            uint64_t{options_.rate_hz} * kSoundLeadMilliseconds / 1000;
    }
    PullSoundUntil(due);
  }

  void PullSoundUntil(uint64_t due) {
    while (frames_pulled_ < due) {
      const auto frames =
          static_cast<uint32_t>(std::min<uint64_t>(due - frames_pulled_, kPushFrames));
      pc::PullSound(sound_.data(), frames);
      if (audio_playing_) page::PushAudio(sound_.data(), frames);
      frames_pulled_ += frames;
    }
    wall_frames_ = static_cast<double>(frames_pulled_);
  }

  PageOptions options_;
  std::unique_ptr<pc::FrontEnd> virtual_time_;
  double frame_period_ms_;
  WebScreen screen_;
  uint32_t frames_completed_ = 0;
  size_t next_wait_key_ = 0;
  uint64_t keys_typed_ = 0;
  bool dirty_ = true;
  uint32_t shown_blink_phase_ = 0;
  bool scheduled_ = false;
  double schedule_anchor_ms_ = 0;
  uint64_t frames_since_anchor_ = 0;
  double last_turn_ms_ = 0;
  bool clock_started_ = false;
  double origin_ms_ = 0;
  double clock_ms_ = 0;
  pc::Cycles machine_origin_ = 0;
  double wall_cycles_ = 0;
  double wall_frames_ = 0;
  bool audio_playing_ = false;
  uint64_t audio_origin_ = 0;
  uint64_t frames_pulled_ = 0;
  std::array<int16_t, 2 * kPushFrames> sound_{};
};

}  // namespace

std::unique_ptr<pc::FrontEnd> CreateWebFrontEnd(const PageOptions& options) {
  return std::make_unique<WebFrontEnd>(options);
}

}  // namespace frontends
