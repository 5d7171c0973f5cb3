#include "frontends/sdl/sdl_front_end.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "frontends/sdl/bios_keys.h"
#include "frontends/sdl/display_loss.h"
#include "frontends/sdl/screenshot.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_screen.h"
#include "frontends/sdl/window_title.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/process.h"
#include "pc/sound.h"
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

constexpr uint32_t kScratchFrames = 1024;
// A schedule further behind than this (the machine was suspended, the window dragged) starts
// again from the late frame instead of rushing through every frame it missed.
constexpr Nanoseconds kLongestCatchUp = std::chrono::seconds(1);
constexpr uint32_t kVolumeStepPercent = 10;
// While paused nothing is due: events are looked at this often, for Ctrl-C.
constexpr int kPausedEventWaitMilliseconds = 100;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

// Whole units of a `rate_hz` clock in `elapsed`, without overflow for days.
uint64_t ScaledToRate(Nanoseconds elapsed, uint64_t rate_hz) {
  const auto count = static_cast<uint64_t>(elapsed.count());
  constexpr auto kPerSecond = static_cast<uint64_t>(kNanosecondsPerSecond);
  return count / kPerSecond * rate_hz + count % kPerSecond * rate_hz / kPerSecond;
}

enum class MachineClock {
  kNotStarted,
  // The audio callback pulls the sound, and with it the clock and the timer interrupts.
  kAudioDevice,
  // No audio device although the machine expects one: the sound is pulled here and dropped.
  kWallClockPullingSound,
  // The machine's sound follows the main flow's clock.
  kWallClock,
  // Left: nothing moves the clock any more.
  kStopped,
};

// Rounded up, so that a frame is never shown early.
Nanoseconds FramePeriod(uint32_t fps) {
  if (fps == 0) return Nanoseconds(0);
  return Nanoseconds((kNanosecondsPerSecond + fps - 1) / fps);
}

// When frame `frames` after a schedule's first is due, rounded up; exact however long the run.
Nanoseconds FrameOffset(uint64_t frames, uint32_t fps) {
  const uint64_t whole = frames / fps;
  const uint64_t part = frames % fps;
  return Nanoseconds(static_cast<int64_t>(whole) * kNanosecondsPerSecond +
                     static_cast<int64_t>((part * kNanosecondsPerSecond + fps - 1) / fps));
}

bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0') return true;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

class SdlFrontEnd;
SdlFrontEnd* live_front_end = nullptr;

class SdlFrontEnd final : public pc::FrontEnd {
 public:
  explicit SdlFrontEnd(const WindowOptions& options)
      : fps_(options.fps), frame_period_(FramePeriod(options.fps)), keys_(options.keys) {}
  ~SdlFrontEnd() override { Shutdown(); }

  bool Open(const WindowOptions& options, std::string& error) {
    if (!HasDisplay()) {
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

  void FrameCompleted() override {
    StartClockOnce();
    WaitForFrameTime();
    waited_since_frame_ = false;
    DriveSilentClock();
    Show();
    ++frames_completed_;
    QueueScriptedFrameKeys();
  }

  void WaitForKey() override {
    // What the program has drawn shows before the sound device opens, which alone can take
    // longer than the rest of the start-up.
    if (dirty_) Show();
    StartClockOnce();
    waited_since_frame_ = true;
    if (next_wait_key_ < keys_.at_waits.size()) {
      pc::QueueKey(keys_.at_waits[next_wait_key_++]);
      return;
    }
    const uint64_t keys_before = keys_queued_;
    while (true) {
      TakeEvents();
      DriveSilentClock();
      if (keys_queued_ != keys_before) return;
      if (dirty_ || BlinkPhase() != shown_blink_phase_) Show();
      WaitForEvent(NextBlinkPhaseStart());
    }
  }

  void Delay(uint16_t milliseconds) override {
    StartClockOnce();
    waited_since_frame_ = true;
    WaitUntil(Clock::now() + std::chrono::milliseconds(milliseconds));
    DriveSilentClock();
  }

  void KeyPolled() override {
    if (Clock::now() - events_taken_at_ >= kKeyPollInterval) {
      TakeEvents();
    } else {
      EndIfInterrupted();
    }
    DriveSilentClock();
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
    audio_.Close();
    if (clock_ == MachineClock::kAudioDevice) clock_ = MachineClock::kStopped;
    screen_.Close();
    if (live_front_end == this) {
      live_front_end = nullptr;
      if (!DisplayLost()) SDL_Quit();
    }
  }

  // The machine is powered on after the front end is made: its clock starts when the program
  // first waits (for a key, a delay or a frame); drawing before that takes no machine time.
  void StartClockOnce() {
    if (clock_ != MachineClock::kNotStarted) return;
    origin_ = Clock::now();
    machine_origin_ = pc::MachineNow();
    const pc::MachineOptions& machine = pc::CurrentMachineOptions();
    if (!machine.sound_pulled_by_device) {
      clock_ = MachineClock::kWallClock;
    } else if (audio_.Open(machine.sound_rate_hz)) {
      audio_.Start();
      clock_ = MachineClock::kAudioDevice;
    } else {
      clock_ = MachineClock::kWallClockPullingSound;
    }
  }

  // The main flow's clock follows the wall clock; so does the sound when no device pulls it.
  void DriveSilentClock() {
    if (clock_ == MachineClock::kNotStarted || clock_ == MachineClock::kStopped || paused_) return;
    const Nanoseconds elapsed = Elapsed();
    pc::RunMachineUntil(machine_origin_ + ScaledToRate(elapsed, pc::kTimerInputHz));
    if (clock_ != MachineClock::kWallClockPullingSound) return;
    const uint64_t due = ScaledToRate(elapsed, pc::CurrentMachineOptions().sound_rate_hz);
    while (sound_frames_pulled_ < due) {
      const auto frames =
          static_cast<uint32_t>(std::min<uint64_t>(due - sound_frames_pulled_, kScratchFrames));
      pc::PullSound(scratch_sound_.data(), frames);
      sound_frames_pulled_ += frames;
    }
  }

  // Frame n of a schedule is due n frame periods after its first, whenever the ones before it
  // were shown: a late frame shows at once and the next ones catch up. After a wait or a delay
  // the program has made its own pause, and a frame then late starts a new schedule.
  void WaitForFrameTime() {
    if (fps_ == 0) {
      TakeEvents();
      return;
    }
    const Clock::time_point now = Clock::now();
    if (!scheduled_) {
      StartSchedule(now);
      return;
    }
    ++frames_scheduled_;
    const Clock::time_point due = schedule_start_ + FrameOffset(frames_scheduled_, fps_);
    if (now > due && (waited_since_frame_ || now - due > kLongestCatchUp)) {
      StartSchedule(now);
      return;
    }
    WaitUntil(due);
  }

  void StartSchedule(Clock::time_point at) {
    scheduled_ = true;
    schedule_start_ = at;
    frames_scheduled_ = 0;
    TakeEvents();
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

  void Show() {
    const uint32_t refresh = Refresh();
    last_shown_ = Clock::now();
    shown_once_ = true;
    shown_blink_phase_ = refresh / pc::kRefreshesPerBlinkPhase;
    dirty_ = false;
    screen_.Show(refresh);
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

  void QueueScriptedFrameKeys() {
    for (const KeyScript::FrameKey& entry : keys_.at_frames) {
      if (entry.frame == frames_completed_) pc::QueueKey(entry.key);
    }
  }

  void Take(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        EndByUserInterrupt();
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
    const bool alt = key.mod & KMOD_ALT;
    const bool ctrl = key.mod & KMOD_CTRL;
    const bool modified = key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_SHIFT | KMOD_GUI);
    const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    if (ctrl && !alt && key.scancode == SDL_SCANCODE_Q) EndByUserInterrupt();
    if ((alt && enter) || (key.scancode == SDL_SCANCODE_F11 && !modified)) {
      screen_.ToggleFullscreen();
      dirty_ = true;
      return;
    }
    if (key.scancode == SDL_SCANCODE_F12 && !modified) {
      SaveScreenshot(screen_.TextPixels());
      return;
    }
    if ((key.scancode == SDL_SCANCODE_P && !modified) || key.scancode == SDL_SCANCODE_PAUSE) {
      TogglePause();
      return;
    }
    // By the character, not the place: "+" sits elsewhere on each layout. Shift may be
    // needed for it.
    if (!(key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI))) {
      if (key.sym == SDLK_PLUS || key.sym == SDLK_EQUALS || key.sym == SDLK_KP_PLUS) {
        ChangeVolume(+1);
        return;
      }
      if (key.sym == SDLK_MINUS || key.sym == SDLK_KP_MINUS) {
        ChangeVolume(-1);
        return;
      }
    }
    if (paused_) return;
    if (const std::optional<pc::KeyWord> word = BiosKeyFor(key.scancode, key.mod)) {
      pc::QueueKey(*word);
      ++keys_queued_;
    }
  }

  void ChangeVolume(int direction) {
    const int volume =
        static_cast<int>(pc::SoundVolume()) + direction * static_cast<int>(kVolumeStepPercent);
    pc::SetSoundVolume(static_cast<uint32_t>(std::max(0, volume)));
    ShowTitle();
  }

  void ShowTitle() { screen_.SetTitle(WindowTitle(paused_, pc::SoundVolume())); }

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
    audio_.Pause(true);
    ShowTitle();
    while (paused_) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, kPausedEventWaitMilliseconds) == 1) Take(event);
      EndIfInterrupted();
      if (dirty_) Show();
    }
    const Nanoseconds paused_for = Clock::now() - paused_at_;
    origin_ += paused_for;
    schedule_start_ += paused_for;
    audio_.Pause(false);
    ShowTitle();
  }

  const uint32_t fps_;
  const Nanoseconds frame_period_;
  const KeyScript keys_;
  size_t next_wait_key_ = 0;
  uint32_t frames_completed_ = 0;
  SdlScreen screen_;
  SdlAudio audio_;
  MachineClock clock_ = MachineClock::kNotStarted;
  uint64_t sound_frames_pulled_ = 0;
  std::array<int16_t, kScratchFrames * 2> scratch_sound_{};
  Clock::time_point origin_;
  pc::Cycles machine_origin_ = 0;
  Clock::time_point last_shown_;
  Clock::time_point events_taken_at_;
  bool shown_once_ = false;
  bool scheduled_ = false;
  Clock::time_point schedule_start_;
  uint64_t frames_scheduled_ = 0;
  bool waited_since_frame_ = false;
  bool paused_ = false;
  Clock::time_point paused_at_;
  uint32_t shown_blink_phase_ = 0;
  bool dirty_ = false;
  uint64_t keys_queued_ = 0;
};

}  // namespace

// Sanitizer builds: the D-Bus connection SDL opens for the screen saver and input methods is
// only freed by a D-Bus shutdown SDL does not make; it is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

std::unique_ptr<pc::FrontEnd> CreateSdlFrontEnd(const WindowOptions& options, std::string& error) {
  auto front_end = std::make_unique<SdlFrontEnd>(options);
  if (!front_end->Open(options, error)) return nullptr;
  return front_end;
}

}  // namespace frontends
