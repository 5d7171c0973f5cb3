// The BIOS keyboard service: a queue of key words (character code, scan code).
#pragma once

#include <cstdint>

#include "pc/devices/keyboard_queue.h"

namespace pc {

// Queues a key from the outside world as the BIOS would; dropped when the queue is full.
void QueueKey(KeyWord key);
void FlushKeyboard();
// True while a key, or the second half of an extended key, is pending. Consumes nothing.
bool KeyWaiting();
// Waits for a key. An extended key gives 0, then its scan code at the next call.
uint8_t ReadKeyCode();
// True while ReadKeyCode waits for a key to be typed.
bool WaitingForKey();

}  // namespace pc
