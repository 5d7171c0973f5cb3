// SDL key presses as the BIOS keyboard service gives them: a character code and a scan code.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <optional>

#include "pc/services/keyboard.h"

namespace frontends {

// The key word the BIOS queues for the key at `scancode` (its place on a US keyboard) with
// the modifier state `modifiers` (SDL KMOD_* bits); none for keys the BIOS keeps to itself
// (Shift, Ctrl, Alt, the locks).
std::optional<pc::KeyWord> BiosKeyFor(SDL_Scancode scancode, uint16_t modifiers);

}  // namespace frontends
