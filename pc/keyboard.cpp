#include "pc/keyboard.h"

#include <array>

#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/internal/device_reset.h"
#include "pc/machine_time.h"
#include "pc/video.h"

namespace pc {

namespace {

// The BIOS ring buffer has 16 word slots; one stays free to tell full from empty.
constexpr int kRingSlots = kKeyboardQueueDepth + 1;

std::array<KeyWord, kRingSlots> ring{};
int head = 0;
int tail = 0;
// The scan code still owed after an extended key gave its 0.
bool scan_code_pending = false;
uint8_t pending_scan_code = 0;
bool waiting_for_key = false;

bool QueueEmpty() {
  return head == tail;
}

KeyWord TakeKey() {
  const KeyWord key = ring[head];
  head = (head + 1) % kRingSlots;
  return key;
}

}  // namespace

void ResetKeyboard() {
  head = tail = 0;
  scan_code_pending = false;
  pending_scan_code = 0;
  waiting_for_key = false;
}

void QueueKey(KeyWord key) {
  const int next = (tail + 1) % kRingSlots;
  if (next == head) return;
  ring[tail] = key;
  tail = next;
}

void FlushKeyboard() {
  CurrentFrontEnd().TakeWaitingKeys();
  head = tail;
}

bool KeyWaiting() {
  CurrentFrontEnd().KeyPolled();
  return scan_code_pending || !QueueEmpty();
}

uint8_t ReadKeyCode() {
  if (scan_code_pending) {
    scan_code_pending = false;
    return pending_scan_code;
  }
  waiting_for_key = true;
  if (QueueEmpty()) Hooks().key_wait.Tell(MachineNow(), CurrentScreen());
  while (QueueEmpty()) CurrentFrontEnd().WaitForKey();
  waiting_for_key = false;
  const KeyWord key = TakeKey();
  if (key.character == 0) {
    scan_code_pending = true;
    pending_scan_code = key.scan_code;
  }
  return key.character;
}

bool WaitingForKey() {
  return waiting_for_key;
}

}  // namespace pc
