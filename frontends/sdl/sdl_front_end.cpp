#include "frontends/sdl/sdl_front_end.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "frontends/frame_schedule.h"
#include "frontends/sdl/bios_keys.h"
#include "frontends/sdl/display_loss.h"
#include "frontends/sdl/screen_message.h"
#include "frontends/sdl/screenshot.h"
#include "frontends/sdl/sdl_screen.h"
#include "frontends/sdl/window_clock.h"
#include "frontends/sdl/window_keys.h"
#include "frontends/sdl/window_title.h"
#include "pc/services/keyboard.h"
#include "pc/services/process.h"
#include "pc/services/video.h"
#include "pc/sound_volume.h"
#include "pc/text_renderer.h"

namespace frontends {

namespace {

using Clock = std::chrono::steady_clock;
using Nanoseconds = std::chrono::nanoseconds;

// Each look at the window's events costs a dozen reads of the X connection. Waits up to this
// long (a frame at 35 fps, with room) sleep on the clock alone: their events wait for the next
// frame, which takes them in. Longer ones wait on window events until just before the end.
constexpr Nanoseconds kSleepOnlyWait = std::chrono::milliseconds(40);
constexpr Nanoseconds kEventWaitMargin = std::chrono::milliseconds(2);
// A program polling the keyboard in a loop takes in window events at most this often.
constexpr Nanoseconds kKeyPollInterval = std::chrono::milliseconds(2);

constexpr uint32_t kVolumeStepPercent = 10;
constexpr uint8_t kEscCharacter = 27;
// While paused nothing is due: events are looked at this often, for Ctrl-C.
constexpr int kPausedEventWaitMilliseconds = 100;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

// Rounded up, so that a frame is never shown early.
Nanoseconds FramePeriod(uint32_t fps) {
  if (fps == 0) return Nanoseconds(0);
  return Nanoseconds((kNanosecondsPerSecond + fps - 1) / fps);
}

// The frame schedule counts nanoseconds of the steady clock.
uint64_t Ticks(Clock::time_point at) {
  return static_cast<uint64_t>(at.time_since_epoch().count());
}
Clock::time_point AtTicks(uint64_t ticks) {
  return Clock::time_point(Nanoseconds(static_cast<int64_t>(ticks)));
}

bool HasDisplay(const WindowEnvironment& environment) {
  return !environment.video_driver.empty() || !environment.display.empty() ||
         !environment.wayland_display.empty();
}

class SdlFrontEnd;
SdlFrontEnd* live_front_end = nullptr;

class SdlFrontEnd final : public pc::FrontEnd {
 public:
  SdlFrontEnd(pc::Machine& machine, const WindowOptions& options, const RunOptions& run)
      : machine_(machine),
        sound_rate_hz_(options.sound_rate_hz),
        sound_pulled_by_device_(options.sound_pulled_by_device),
        show_name_(options.show_name),
        square_pixels_(options.square_pixels),
        frame_period_(FramePeriod(run.frames_per_second)),
        pacer_(WallClockPace(run.frames_per_second, kNanosecondsPerSecond)),
        keys_(run.keys),
        clock_(machine) {}
  ~SdlFrontEnd() override { Shutdown(); }

  bool Open(const WindowOptions& options, std::string& error) {
    if (!HasDisplay(options.environment)) {
      error =
          "vgashow: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); use "
          "--headless";
      return false;
    }
    // Ctrl-C and SIGTERM are the program's own (a flag looked at between frames and waits).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!screen_.Open(options, error)) return false;
    ShowTitle();
    live_front_end = this;
    // Leaving by exit() alone must still stop the audio thread before anything it uses goes.
    static const bool shutdown_registered = std::atexit(ShutdownAtExit) == 0;
    (void)shutdown_registered;
    dirty_ = true;
    origin_ = Clock::now();
    return true;
  }

  void FrameCompleted(pc::Cycles, const pc::ScreenView& screen) override {
    StartClockOnce();
    WaitForFrameTime();
    DriveClock();
    Show(screen);
    keys_.FrameCompleted();
  }

  void WaitForKey() override {
    // What the program has drawn shows before the sound device opens, which alone can take
    // longer than the rest of the start-up.
    if (dirty_) Show();
    StartClockOnce();
    pacer_.ProgramWaited();
    if (keys_.AnswerWait()) return;
    const uint64_t keys_before = keys_queued_;
    while (true) {
      TakeEvents();
      DriveClock();
      if (keys_queued_ != keys_before) return;
      if (dirty_ || BlinkPhase() != shown_blink_phase_ || MessageChanged()) Show();
      WaitForEvent(NextBlinkPhaseStart());
    }
  }

  void Delay(uint16_t milliseconds) override {
    StartClockOnce();
    pacer_.ProgramWaited();
    WaitUntil(Clock::now() + std::chrono::milliseconds(milliseconds));
    DriveClock();
  }

  void KeyPolled() override {
    if (Clock::now() - events_taken_at_ >= kKeyPollInterval) {
      TakeEvents();
    } else {
      EndIfInterrupted();
    }
    DriveClock();
    ShowIfDirty();
  }

  void ScreenChanged() override {
    dirty_ = true;
    ShowIfDirty();
  }

  // Keys typed while the window opened wait among its events: taken in now, they are flushed
  // with the rest instead of answering the first wait.
  void TakeWaitingKeys() override {
    SDL_PumpEvents();
    TakeEvents();
  }

 private:
  static void ShutdownAtExit() {
    if (live_front_end != nullptr) live_front_end->Shutdown();
  }

  // The audio device stops first, so no interrupt runs on its thread while the rest goes.
  void Shutdown() {
    clock_.Stop();
    screen_.Close();
    if (live_front_end == this) {
      live_front_end = nullptr;
      if (!DisplayLost()) SDL_Quit();
    }
  }

  // The machine is powered on after the front end is made: its clock starts when the program
  // first waits (for a key, a delay or a frame); drawing before that takes no machine time.
  void StartClockOnce() {
    if (clock_.started()) return;
    origin_ = Clock::now();
    clock_.Start(sound_rate_hz_, sound_pulled_by_device_);
  }

  void DriveClock() {
    if (!paused_) clock_.Drive(Elapsed());
  }

  void WaitForFrameTime() {
    if (!pacer_.paced()) {
      TakeEvents();
      return;
    }
    WaitUntil(AtTicks(pacer_.Due(Ticks(Clock::now()))));
  }

  // Time as the machine sees it: it stands still while paused.
  Nanoseconds Elapsed() const { return (paused_ ? paused_at_ : Clock::now()) - origin_; }

  uint32_t Refresh() const {
    const Nanoseconds elapsed = Elapsed();
    return static_cast<uint32_t>(elapsed.count() * pc::kTextRefreshHz / kNanosecondsPerSecond);
  }
  uint32_t BlinkPhase() const { return Refresh() / pc::kRefreshesPerBlinkPhase; }
  Clock::time_point NextBlinkPhaseStart() const {
    const uint64_t refresh = uint64_t{BlinkPhase() + 1} * pc::kRefreshesPerBlinkPhase;
    return origin_ + Nanoseconds((refresh * kNanosecondsPerSecond + pc::kTextRefreshHz - 1) /
                                 pc::kTextRefreshHz);
  }

  void Show() { Show(machine_.screen()); }
  void Show(const pc::ScreenView& screen) {
    const uint32_t refresh = Refresh();
    last_shown_ = Clock::now();
    shown_once_ = true;
    shown_blink_phase_ = refresh / pc::kRefreshesPerBlinkPhase;
    dirty_ = false;
    // Copied only when it changes: the window shows a frame at a time.
    const std::string_view message = messages_.Current(paused_, last_shown_);
    if (message != shown_message_) shown_message_ = message;
    screen_.SetMessage(shown_message_);
    screen_.Show(screen, refresh);
  }

  bool MessageChanged() const { return messages_.Current(paused_, Clock::now()) != shown_message_; }

  void Say(std::string message) {
    messages_.Say(std::move(message), Clock::now());
    dirty_ = true;
  }

  // Screen changes outside frames are shown at most at the frame pace; the next frame or wait
  // shows the rest.
  void ShowIfDirty() {
    if (!dirty_) return;
    if (shown_once_ && Clock::now() < last_shown_ + frame_period_) return;
    Show();
  }

  void WaitUntil(Clock::time_point deadline) {
    TakeEvents();
    while (true) {
      ShowIfDirty();
      const Clock::time_point now = Clock::now();
      if (now >= deadline) return;
      if (deadline - now <= kSleepOnlyWait) {
        std::this_thread::sleep_until(deadline);
        return;
      }
      if (WaitForEvent(deadline - kEventWaitMargin)) {
        TakeEvents();
      } else {
        EndIfInterrupted();
      }
    }
  }

  // True when an event came before `until`.
  bool WaitForEvent(Clock::time_point until) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    if (wait.count() <= 0) return false;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait.count())) != 1) return false;
    Take(event);
    return true;
  }

  void TakeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) Take(event);
    events_taken_at_ = Clock::now();
    EndIfInterrupted();
  }

  void EndIfInterrupted() {
    if (DisplayLost()) EndWithoutDisplay();
    if (pc::UserInterruptRequested()) EndByUserInterrupt();
    if (pc::EarlyEndRequested()) EndAsRequested();
  }

  // A recording that failed on the audio thread ends the run here, on the main one.
  [[noreturn]] void EndAsRequested() {
    Shutdown();
    pc::EndAsRequested();
  }

  [[noreturn]] void EndWithoutDisplay() {
    Shutdown();
    pc::EndProgramEarly(pc::kExitFailure,
                        "vgashow: the display went away; the show was stopped (start it again on "
                        "a display, or with --headless)");
  }

  [[noreturn]] void EndByUserInterrupt() {
    Shutdown();
    pc::EndByUserInterrupt();
  }

  [[noreturn]] void EndByUserQuit() {
    Shutdown();
    pc::EndByUserQuit();
  }

  void Take(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        EndByUserQuit();
      case SDL_WINDOWEVENT:
        // The picture is placed anew whenever the window's size differs at the next showing.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          screen_.Repaint();
          dirty_ = true;
        }
        break;
      case SDL_KEYDOWN:
        TakeKey(event.key.keysym);
        break;
      default:
        break;
    }
  }

  // The window's own keys come first; the show never sees them.
  void TakeKey(const SDL_Keysym& key) {
    switch (WindowActionFor(key)) {
      case WindowAction::kQuit:
        EndByUserQuit();
      case WindowAction::kToggleFullscreen:
        screen_.ToggleFullscreen();
        dirty_ = true;
        return;
      case WindowAction::kScreenshot:
        SaveScreenshot(machine_.screen(), screen_.TextPixels(), square_pixels_);
        return;
      case WindowAction::kTogglePause:
        TogglePause();
        return;
      case WindowAction::kVolumeUp:
        ChangeVolume(+1);
        return;
      case WindowAction::kVolumeDown:
        ChangeVolume(-1);
        return;
      case WindowAction::kNone:
        break;
    }
    if (paused_) return;
    if (const std::optional<pc::KeyWord> word = BiosKeyFor(key.scancode, key.mod)) {
      pc::QueueKey(*word);
      ++keys_queued_;
      if (word->character == kEscCharacter && machine_.screen().graphics()) {
        ending_after_effect_ = true;
        ShowTitle();
        Say("Esc: the show ends after this effect");
      }
    }
  }

  void ChangeVolume(int direction) {
    const int volume =
        static_cast<int>(pc::SoundVolume()) + direction * static_cast<int>(kVolumeStepPercent);
    pc::SetSoundVolume(static_cast<uint32_t>(std::max(0, volume)));
    ShowTitle();
    Say("Volume " + std::to_string(pc::SoundVolume()) + "%");
  }

  void ShowTitle() {
    screen_.SetTitle(WindowTitle(show_name_, paused_, pc::SoundVolume(), ending_after_effect_));
  }

  void TogglePause() {
    if (paused_) {
      paused_ = false;
      return;
    }
    HoldWhilePaused();
  }

  // The machine's clock stands still, and with it the music; the audio device plays silence.
  // Everything timed from the host clock moves on by the pause when it ends.
  void HoldWhilePaused() {
    paused_ = true;
    paused_at_ = Clock::now();
    clock_.Pause(true);
    ShowTitle();
    Say(std::string(ScreenMessages::kPaused));
    Show();
    while (paused_) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, kPausedEventWaitMilliseconds) == 1) Take(event);
      EndIfInterrupted();
      if (dirty_ || MessageChanged()) Show();
    }
    const Nanoseconds paused_for = Clock::now() - paused_at_;
    origin_ += paused_for;
    pacer_.Postpone(static_cast<uint64_t>(paused_for.count()));
    clock_.Pause(false);
    ShowTitle();
    messages_.Clear();
    dirty_ = true;
  }

  pc::Machine& machine_;
  const uint32_t sound_rate_hz_;
  const bool sound_pulled_by_device_;
  const std::string show_name_;
  const bool square_pixels_;
  const Nanoseconds frame_period_;
  FramePacer pacer_;
  ScriptedKeys keys_;
  SdlScreen screen_;
  WindowClock clock_;
  Clock::time_point origin_;
  Clock::time_point last_shown_;
  Clock::time_point events_taken_at_;
  bool shown_once_ = false;
  bool paused_ = false;
  Clock::time_point paused_at_;
  bool ending_after_effect_ = false;
  ScreenMessages messages_;
  std::string shown_message_;
  uint32_t shown_blink_phase_ = 0;
  bool dirty_ = false;
  uint64_t keys_queued_ = 0;
};

}  // namespace

std::unique_ptr<pc::FrontEnd> CreateSdlFrontEnd(pc::Machine& machine, const WindowOptions& options,
                                                const RunOptions& run, std::string& error) {
  auto front_end = std::make_unique<SdlFrontEnd>(machine, options, run);
  if (!front_end->Open(options, error)) return nullptr;
  return front_end;
}

}  // namespace frontends
