// The window's own keys as a plain mapping, without a display.
#include <gtest/gtest.h>

#include "frontends/sdl/window_keys.h"

namespace frontends {
namespace {

// Modifiers belong to each binding and are not treated alike: Ctrl+Q tolerates Shift but not Alt,
// F11 and P are refused with Shift and F12 with Ctrl, Pause works with Ctrl as well, and the
// volume keys give way to Alt or Ctrl. kNone means the window does not claim the key.
TEST(WindowActionFor, TakesTheWindowKeysAndLeavesTheRestToTheShow) {
  const struct {
    const char* what;
    // The physical key and the layout's symbol can disagree: the row with the minus scancode and
    // the plus symbol expects volume up, so there the symbol has to decide.
    SDL_Scancode scancode;
    SDL_Keycode sym;
    // Left and right modifiers are separate bits, so the rows mix both sides: a mapping that
    // looked at KMOD_LCTRL alone would fail on right Ctrl+Q.
    uint16_t modifiers;
    WindowAction expected;
  } cases[] = {
      {"Ctrl+Q", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, WindowAction::kQuit},
      {"right Ctrl+Q with Shift", SDL_SCANCODE_Q, SDLK_q, KMOD_RCTRL | KMOD_LSHIFT,
       WindowAction::kQuit},
      {"Ctrl+Alt+Q is the show's", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LALT,
       WindowAction::kNone},
      {"q", SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, WindowAction::kNone},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, WindowAction::kToggleFullscreen},
      {"Shift+F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, WindowAction::kNone},
      {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, WindowAction::kToggleFullscreen},
      {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT,
       WindowAction::kToggleFullscreen},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, WindowAction::kNone},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, WindowAction::kScreenshot},
      {"Ctrl+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LCTRL, WindowAction::kNone},
      {"P", SDL_SCANCODE_P, SDLK_p, KMOD_NONE, WindowAction::kTogglePause},
      {"Shift+P", SDL_SCANCODE_P, SDLK_p, KMOD_LSHIFT, WindowAction::kNone},
      {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, WindowAction::kTogglePause},
      {"Ctrl+Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, WindowAction::kTogglePause},
      {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, WindowAction::kVolumeUp},
      {"Shift+= (+ on a US keyboard)", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LSHIFT,
       WindowAction::kVolumeUp},
      {"+ where a layout has it unshifted", SDL_SCANCODE_MINUS, SDLK_PLUS, KMOD_NONE,
       WindowAction::kVolumeUp},
      {"-", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, WindowAction::kVolumeDown},
      {"keypad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NONE, WindowAction::kVolumeDown},
      {"Alt+= is the show's", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_RALT, WindowAction::kNone},
      {"Ctrl+- is the show's", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL, WindowAction::kNone},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, WindowAction::kNone},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, WindowAction::kNone},
  };
  for (const auto& key : cases) {
    // Zeroed first, so that the fields the table does not set are equal for every row.
    SDL_Keysym keysym{};
    keysym.scancode = key.scancode;
    keysym.sym = key.sym;
    keysym.mod = key.modifiers;
    EXPECT_EQ(WindowActionFor(keysym), key.expected) << key.what;
  }
}

}  // namespace
}  // namespace frontends
