/*
 * Keeps typed keys in a ring in the machine's core: QueueKey adds at the tail, ReadKeyCode takes
 * from the head, and head equal to tail means empty. A key whose character is 0 takes two reads, 0
 * first and then its scan code, held in between as pending.
 */
#include "pc/keyboard.h"

#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/internal/machine_core.h"
#include "pc/machine_time.h"
#include "pc/video.h"

namespace pc {

namespace {

constexpr int kRingSlots = KeyboardState::kRingSlots;

KeyboardState& Keyboard() {
  return Core().keyboard;
}

bool QueueEmpty() {
  return Keyboard().head == Keyboard().tail;
}

KeyWord TakeKey() {
  KeyboardState& keyboard = Keyboard();
  const KeyWord key = keyboard.ring[keyboard.head];
  keyboard.head = (keyboard.head + 1) % kRingSlots;
  return key;
}

}  // namespace

void QueueKey(KeyWord key) {
  KeyboardState& keyboard = Keyboard();
  const int next = (keyboard.tail + 1) % kRingSlots;
  // One slot stays free, since a full ring would otherwise look empty; a key that finds no room is
  // dropped.
  if (next == keyboard.head) return;
  keyboard.ring[keyboard.tail] = key;
  keyboard.tail = next;
}

void FlushKeyboard() {
  CurrentFrontEnd().TakeWaitingKeys();
  Keyboard().head = Keyboard().tail;
}

bool KeyWaiting() {
  CurrentFrontEnd().KeyPolled();
  return Keyboard().scan_code_pending || !QueueEmpty();
}

uint8_t ReadKeyCode() {
  KeyboardState& keyboard = Keyboard();
  if (keyboard.scan_code_pending) {
    keyboard.scan_code_pending = false;
    return keyboard.pending_scan_code;
  }
  // Set before the wait, so that EndByUserInterrupt can tell a key wait and echo ^C.
  keyboard.waiting_for_key = true;
  if (QueueEmpty()) Hooks().key_wait.Tell(MachineNow(), CurrentScreen());
  while (QueueEmpty()) CurrentFrontEnd().WaitForKey();
  keyboard.waiting_for_key = false;
  const KeyWord key = TakeKey();
  if (key.character == 0) {
    keyboard.scan_code_pending = true;
    keyboard.pending_scan_code = key.scan_code;
  }
  return key.character;
}

bool WaitingForKey() {
  return Keyboard().waiting_for_key;
}

}  // namespace pc
