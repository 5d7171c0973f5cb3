// The BIOS keyboard service: a queue of key words (character code, scan code).
#pragma once

#include <cstdint>

namespace platform {

void FlushKeyboard();
// True while a key, or the second half of an extended key, is pending. Consumes nothing.
bool KeyWaiting();
// Waits for a key. An extended key gives 0, then its scan code at the next call.
uint8_t ReadKeyCode();
// True while ReadKeyCode waits for a key to be typed.
bool WaitingForKey();

}  // namespace platform
