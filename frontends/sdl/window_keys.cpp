/*
 * Turns a key press into a window action by a chain of tests in which the first match wins.
 * Commands go by scancode, volume by character.
 */
#include "frontends/sdl/window_keys.h"

namespace frontends {

WindowAction WindowActionFor(const SDL_Keysym& key) {
  const bool alt = key.mod & KMOD_ALT;
  const bool ctrl = key.mod & KMOD_CTRL;
  // Caps Lock and Num Lock do not count, so F11 works with either on.
  const bool modified = key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_SHIFT | KMOD_GUI);
  const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
  if (ctrl && !alt && key.scancode == SDL_SCANCODE_Q) return WindowAction::kQuit;
  if ((alt && enter) || (key.scancode == SDL_SCANCODE_F11 && !modified)) {
    return WindowAction::kToggleFullscreen;
  }
  if (key.scancode == SDL_SCANCODE_F12 && !modified) return WindowAction::kScreenshot;
  // Pause works with any modifier, P only alone: Shift+P goes to the show.
  if ((key.scancode == SDL_SCANCODE_P && !modified) || key.scancode == SDL_SCANCODE_PAUSE) {
    return WindowAction::kTogglePause;
  }
  // By the character, not the place: "+" sits elsewhere on each layout. Shift may be needed
  // for it.
  if (key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) return WindowAction::kNone;
  // SDL reports the unshifted character, so Shift with "=" arrives as SDLK_EQUALS.
  if (key.sym == SDLK_PLUS || key.sym == SDLK_EQUALS || key.sym == SDLK_KP_PLUS) {
    return WindowAction::kVolumeUp;
  }
  if (key.sym == SDLK_MINUS || key.sym == SDLK_KP_MINUS) return WindowAction::kVolumeDown;
  return WindowAction::kNone;
}

}  // namespace frontends
