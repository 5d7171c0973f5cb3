// A key press as SDL's event queue carries it, for tests that type into the window.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace support {

inline SDL_Event KeyDown(SDL_Scancode scancode, uint16_t modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = modifiers;
  return event;
}

}  // namespace support
