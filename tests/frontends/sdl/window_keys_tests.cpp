// The window's own keys, given to the front end as window events: pause, volume and quit, which
// the show never sees, and the keys typed before the credits page discards them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/host_environment.h"
#include "frontends/sdl/sdl_front_end.h"
#include "pc/front_end.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/services/dos_clock.h"
#include "pc/services/keyboard.h"
#include "pc/services/video.h"
#include "pc/sound_volume.h"
#include "tests/support/powered_machine.h"
#include "tests/support/sdl_key_event.h"
#include "tests/support/window_capture.h"

namespace frontends {
namespace {

using support::KeyDown;

using namespace std::chrono_literals;

void Push(SDL_Event event) {
  SDL_PushEvent(&event);
}

class WindowKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!support::HaveXDisplay()) GTEST_SKIP() << "no X display (the tests run under xvfb-run)";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    pc::MachineOptions machine;
    machine.sound = false;
    machine_ = &support::PowerOn(machine);
    WindowOptions window;
    window.scale = 1;
    window.environment = app::WindowEnvironmentFromHost();
    std::string error;
    front_end_ = CreateSdlFrontEnd(*machine_, window, {}, error);
    ASSERT_NE(front_end_, nullptr) << error;
    pc::SetFrontEnd(front_end_.get());
  }
  void TearDown() override {
    pc::SetFrontEnd(nullptr);
    front_end_.reset();
  }

  // Lets the front end take in its window's events.
  void TakeEvents() {
    std::this_thread::sleep_for(3ms);
    front_end_->KeyPolled();
  }

  static std::string Title() { return SDL_GetWindowTitle(support::NewestSdlWindow()); }

  std::unique_ptr<pc::FrontEnd> front_end_;
  pc::Machine* machine_ = nullptr;
};

TEST_F(WindowKeysTest, PauseStopsTheMachineClockAndSwallowsTypedKeysUntilPressedAgain) {
  pc::WaitMilliseconds(20);  // the clock runs
  const pc::Cycles before = pc::MachineNow();
  Push(KeyDown(SDL_SCANCODE_P));
  // Timed from before the resumer starts its sleep, which a slow build may begin at once.
  const auto start = std::chrono::steady_clock::now();
  std::thread resumer([] {
    std::this_thread::sleep_for(300ms);
    Push(KeyDown(SDL_SCANCODE_SPACE));
    Push(KeyDown(SDL_SCANCODE_PAUSE));
  });
  TakeEvents();
  const auto held = std::chrono::steady_clock::now() - start;
  resumer.join();
  EXPECT_GE(held, 300ms);
  // The wall clock moved on by the pause; the machine's only by the few milliseconds around it.
  EXPECT_LT(pc::MachineNow() - before, pc::Cycles{pc::kTimerInputHz} / 20);
  EXPECT_FALSE(pc::KeyWaiting()) << "a key typed while paused reached the show";
  EXPECT_EQ(Title().find("paused"), std::string::npos) << Title();
}

TEST_F(WindowKeysTest, PlusAndMinusSetTheVolumeInTheTitleWithinItsRange) {
  const struct {
    SDL_Scancode key;
    uint16_t modifiers;
    int presses;
    uint32_t volume;
  } cases[] = {
      {SDL_SCANCODE_KP_PLUS, KMOD_NONE, 2, 120},
      {SDL_SCANCODE_EQUALS, KMOD_LSHIFT, 1, 130},  // "+" on a US keyboard
      {SDL_SCANCODE_MINUS, KMOD_NONE, 3, 100},
      {SDL_SCANCODE_KP_MINUS, KMOD_NONE, 12, 0},
      {SDL_SCANCODE_KP_PLUS, KMOD_NONE, 50, pc::kMaxVolumePercent},
  };
  for (const auto& step : cases) {
    for (int i = 0; i < step.presses; ++i) Push(KeyDown(step.key, step.modifiers));
    TakeEvents();
    EXPECT_EQ(pc::SoundVolume(), step.volume);
    EXPECT_NE(Title().find(std::to_string(step.volume) + "%"), std::string::npos) << Title();
  }
  EXPECT_FALSE(pc::KeyWaiting()) << "a volume key reached the show";
}

TEST_F(WindowKeysTest, TitleNamesTheWindowKeys) {
  for (const char* key : {"P ", "+/-", "F11", "Ctrl+Q"}) {
    EXPECT_NE(Title().find(key), std::string::npos) << Title();
  }
}

// The show reads Esc only between effects: the title says that the one running goes on.
TEST_F(WindowKeysTest, EscDuringAnEffectSaysTheShowEndsAfterIt) {
  Push(KeyDown(SDL_SCANCODE_ESCAPE));
  TakeEvents();
  EXPECT_EQ(Title().find("after this effect"), std::string::npos) << "on the text screen";
  pc::SetVideoMode(pc::kGraphicsMode);
  Push(KeyDown(SDL_SCANCODE_ESCAPE));
  TakeEvents();
  EXPECT_NE(Title().find("Esc: the show ends after this effect"), std::string::npos) << Title();
  EXPECT_EQ(pc::ReadKeyCode(), 27) << "the show still reads the key";
}

TEST_F(WindowKeysTest, CtrlQEndsTheShowNormally) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(support::RunAsProgram(*machine_,
                                    [this] {
                                      Push(KeyDown(SDL_SCANCODE_Q, KMOD_LCTRL));
                                      TakeEvents();
                                    }),
              testing::ExitedWithCode(0), "");
}

TEST_F(WindowKeysTest, KeysTypedBeforeTheFlushAreDiscardedWithIt) {
  Push(KeyDown(SDL_SCANCODE_A));
  Push(KeyDown(SDL_SCANCODE_RETURN));
  pc::FlushKeyboard();
  EXPECT_FALSE(pc::KeyWaiting());
  Push(KeyDown(SDL_SCANCODE_B));
  TakeEvents();
  EXPECT_EQ(pc::ReadKeyCode(), 'b');
}

}  // namespace
}  // namespace frontends
